/*
 * Makes an EC P-256 key and a certificate signed with that same key, and writes both as PEM files.
 * The certificate is filled in and signed in memory before the disk is touched, so a failure up to
 * then leaves older files as they were. A failure comes back as text; an empty optional means both
 * files are in place.
 */
#include "server/core/SelfSignedCertificate.h"

#include <asio/ip/address.hpp>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>
#include <unistd.h>

namespace server {
namespace {

// The freeing function is a template argument, so the deleter holds no state.
template <class T, void (*Free)(T*)> struct Deleter {
    void operator()(T* value) const { Free(value); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Extension = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION, X509_EXTENSION_free>>;

// Takes the oldest code from the thread's OpenSSL error queue, then empties the queue so that a
// later failure cannot report a leftover. With nothing queued the text stays "unknown error".
std::string OpenSslError(const std::string& what) {
    char text[256] = "unknown error";
    if (const unsigned long code = ERR_get_error()) {
        ERR_error_string_n(code, text, sizeof text);
    }
    ERR_clear_error();
    return what + ": " + text;
}

bool AddExtension(X509* certificate, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Issuer and subject are the same certificate because it signs itself. The "hash" value reads
    // the public key through this context, so the key must be set before that extension is added.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    Extension extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str()));
    return extension && X509_add_ext(certificate, extension.get(), -1) == 1;
}

// Writes with `write` into a file created with `mode`, replacing any older one.
template <class Write>
std::optional<std::string> WritePem(const std::filesystem::path& file, mode_t mode, Write write) {
    // In the target's own folder, so that the rename below stays on one file system and swaps in
    // the whole file at once.
    const auto temporary = file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) {
        return "cannot create " + temporary;
    }
    FILE* out = ::fdopen(fd, "w");
    if (!out) {
        ::close(fd);
        return "cannot write " + temporary;
    }
    const bool written = write(out) == 1;
    // Output is buffered, so a full disk may show only when fclose flushes it. It also closes the
    // descriptor, so it runs even after a failed write.
    const bool closed = std::fclose(out) == 0;
    std::error_code error;
    if (!written || !closed) {
        std::filesystem::remove(temporary, error);
        return OpenSslError("cannot write " + file.string());
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        return "cannot write " + file.string() + ": " + error.message();
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string>
GenerateSelfSignedCertificate(const std::filesystem::path& certificateFile,
                              const std::filesystem::path& keyFile,
                              const std::vector<std::string>& hosts, int days) {
    if (hosts.empty()) {
        return std::string("a certificate needs at least one host name or address");
    }
    Key key(EVP_EC_gen("P-256"));
    Certificate certificate(X509_new());
    if (!key || !certificate) {
        return OpenSslError("cannot make a key");
    }
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1) {
        return OpenSslError("cannot draw a serial number");
    }
    // The bytes form a big-endian number; with the top bit cleared (0xFF becomes 0x7F) DER encodes
    // it as positive without an extra zero byte.
    serial[0] &= 0x7F;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    const bool serialSet =
        number && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get()));
    BN_free(number);
    std::string names;
    for (const auto& host : hosts) {
        std::error_code error;
        asio::ip::make_address(host, error);
        if (!names.empty())
            names += ',';
        names += error ? "DNS:" : "IP:";
        names += host;
    }
    X509_NAME* subject = X509_get_subject_name(certificate.get());
    // Stops at the first step that fails. Version 2 means X.509 v3, which extensions need; the
    // start lies an hour back for clients whose clocks run behind. Signing comes last because it
    // covers everything set before it.
    const bool ok =
        serialSet && X509_set_version(certificate.get(), 2) == 1 &&
        X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60 * 60) &&
        X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 60L * 60 * 24 * days) &&
        X509_NAME_add_entry_by_txt(subject, "O", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>("Marigolds development"),
                                   -1, -1, 0) == 1 &&
        X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(hosts.front().c_str()),
                                   -1, -1, 0) == 1 &&
        X509_set_issuer_name(certificate.get(), subject) == 1 &&
        X509_set_pubkey(certificate.get(), key.get()) == 1 &&
        AddExtension(certificate.get(), NID_subject_alt_name, names) &&
        AddExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE") &&
        AddExtension(certificate.get(), NID_key_usage, "critical,digitalSignature,keyCertSign") &&
        AddExtension(certificate.get(), NID_ext_key_usage, "serverAuth") &&
        AddExtension(certificate.get(), NID_subject_key_identifier, "hash") &&
        X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0;
    if (!ok) {
        return OpenSslError("cannot make the certificate");
    }
    std::error_code error;
    if (certificateFile.has_parent_path()) {
        std::filesystem::create_directories(certificateFile.parent_path(), error);
    }
    if (keyFile.has_parent_path()) {
        std::filesystem::create_directories(keyFile.parent_path(), error);
    }
    // The key goes first: if that fails, the certificate file is not touched. No cipher is given,
    // so the PEM is unencrypted.
    if (auto failed = WritePem(keyFile, 0600, [&](FILE* out) {
            return PEM_write_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
        })) {
        return failed;
    }
    return WritePem(certificateFile, 0644,
                    [&](FILE* out) { return PEM_write_X509(out, certificate.get()); });
}

} // namespace server
