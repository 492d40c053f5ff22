#include "server/core/TlsFiles.h"

#include "server/core/SelfSignedCertificate.h"

namespace server {

realtime::Expected<std::optional<TlsFiles>, std::string>
ResolveTlsFiles(const ServerConfig& config) {
    if (!realtime::UsesTls(config.tls.mode, config.host)) {
        return std::optional<TlsFiles>();
    }
    TlsFiles files{config.tls.certificateFile, config.tls.keyFile};
    if (files.certificate.empty() != files.key.empty()) {
        return realtime::MakeUnexpected(std::string("TLS needs both a certificate and a key file"));
    }
    if (!files.certificate.empty()) {
        return std::optional<TlsFiles>(std::move(files));
    }
    if (config.dataDir.empty()) {
        return realtime::MakeUnexpected(std::string(
            "TLS needs a certificate and a key, or a data folder for a generated pair"));
    }
    files.certificate = config.dataDir / "tls" / "server.crt";
    files.key = config.dataDir / "tls" / "server.key";
    if (std::filesystem::exists(files.certificate) && std::filesystem::exists(files.key)) {
        return std::optional<TlsFiles>(std::move(files));
    }
    std::vector<std::string> hosts = {"localhost", "127.0.0.1", "::1"};
    if (config.host != "0.0.0.0" && config.host != "::" && !realtime::IsLoopbackHost(config.host)) {
        hosts.insert(hosts.begin(), config.host);
    }
    if (auto failed = GenerateSelfSignedCertificate(files.certificate, files.key, hosts)) {
        return realtime::MakeUnexpected("cannot make a development certificate: " + *failed);
    }
    files.made = true;
    return std::optional<TlsFiles>(std::move(files));
}

} // namespace server
