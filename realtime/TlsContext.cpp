/*
 * Decides whether a connection uses TLS and builds the OpenSSL contexts for either end. Both
 * builders start from one base that sets the protocol floor and the cipher list, then add what
 * their side needs: trusted certificates for a client, a certificate and key for a server.
 * Failures come back as text in the Expected rather than as error codes, and the first one ends
 * the build.
 */
#include "realtime/TlsContext.h"

#include <asio/ip/address.hpp>
#include <openssl/ssl.h>

namespace realtime {
namespace {

// TLS 1.2 suites limited to forward secrecy with authenticated encryption; TLS 1.3 keeps
// OpenSSL's own suites, which are all of that kind.
constexpr const char* kTls12Ciphers = "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
                                      "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
                                      "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305";

Expected<std::shared_ptr<asio::ssl::context>, std::string>
BaseContext(asio::ssl::context::method method) {
    auto context = std::make_shared<asio::ssl::context>(method);
    SSL_CTX* native = context->native_handle();
    // Each OpenSSL call returns 1 on success. The cipher list call fails only when none of the
    // listed suites is available, so a library lacking some of them still passes.
    if (SSL_CTX_set_min_proto_version(native, TLS1_2_VERSION) != 1 ||
        SSL_CTX_set_cipher_list(native, kTls12Ciphers) != 1) {
        return MakeUnexpected(std::string("this OpenSSL cannot offer TLS 1.2 with AEAD suites"));
    }
    context->set_options(asio::ssl::context::default_workarounds |
                         asio::ssl::context::no_compression);
    return context;
}

} // namespace

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost") {
        return true;
    }
    std::error_code error;
    // Only parses the text and never resolves a name, so any host name other than the exact
    // "localhost" gives an error here and counts as not loopback.
    const auto address = asio::ip::make_address(host, error);
    return !error && address.is_loopback();
}

bool UsesTls(TlsMode mode, const std::string& host) {
    return mode == TlsMode::On || (mode == TlsMode::Auto && !IsLoopbackHost(host));
}

Expected<std::shared_ptr<asio::ssl::context>, std::string>
MakeClientTlsContext(const TlsClientSettings& settings) {
    auto base = BaseContext(asio::ssl::context::tls_client);
    if (!base) {
        return base;
    }
    auto& context = *base;
    std::error_code error;
    // This makes the handshake fail on an untrusted chain. Which host the certificate must name is
    // set per connection, in TlsStream::ExpectPeer.
    context->set_verify_mode(asio::ssl::verify_peer, error);
    if (!error) {
        // A given file replaces the system's store; the two are not combined.
        if (settings.caFile.empty()) {
            context->set_default_verify_paths(error);
        } else {
            context->load_verify_file(settings.caFile.string(), error);
        }
    }
    if (error) {
        return MakeUnexpected(
            "cannot load the trusted certificates " +
            (settings.caFile.empty() ? std::string("of the system") : settings.caFile.string()) +
            ": " + error.message());
    }
    return context;
}

Expected<std::shared_ptr<asio::ssl::context>, std::string>
MakeServerTlsContext(const std::filesystem::path& certificateFile,
                     const std::filesystem::path& keyFile) {
    auto base = BaseContext(asio::ssl::context::tls_server);
    if (!base) {
        return base;
    }
    auto& context = *base;
    std::error_code error;
    context->use_certificate_chain_file(certificateFile.string(), error);
    if (error) {
        return MakeUnexpected("cannot load the certificate " + certificateFile.string() + ": " +
                              error.message());
    }
    context->use_private_key_file(keyFile.string(), asio::ssl::context::pem, error);
    // The match check needs both certificate and key loaded, so it comes last. It is skipped when
    // loading failed, which is why an empty error below can only mean a mismatch.
    if (error || SSL_CTX_check_private_key(context->native_handle()) != 1) {
        return MakeUnexpected(
            "cannot load the private key " + keyFile.string() +
            (error ? ": " + error.message() : std::string(": it does not match the certificate")));
    }
    return context;
}

} // namespace realtime
