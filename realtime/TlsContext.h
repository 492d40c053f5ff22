#pragma once

#include "realtime/Expected.h"

#include <asio/ssl/context.hpp>
#include <filesystem>
#include <memory>
#include <string>

namespace realtime {

// When a connection speaks TLS: Auto is on for every server that is not on a loopback address
// (the embedded server on this machine stays plain).
enum class TlsMode { Auto, On, Off };

struct TlsClientSettings {
    TlsMode mode = TlsMode::Auto;
    // PEM file of the certificates to trust; empty: the system's store.
    std::filesystem::path caFile;
};

// "127.0.0.1", "::1", "localhost" and the rest of 127.0.0.0/8.
bool IsLoopbackHost(const std::string& host);
bool UsesTls(TlsMode mode, const std::string& host);

// TLS 1.2 or later, the peer's certificate checked against `caFile` or the system's store.
Expected<std::shared_ptr<asio::ssl::context>, std::string>
MakeClientTlsContext(const TlsClientSettings& settings);
// TLS 1.2 or later with this certificate chain and private key (PEM files).
Expected<std::shared_ptr<asio::ssl::context>, std::string>
MakeServerTlsContext(const std::filesystem::path& certificateFile,
                     const std::filesystem::path& keyFile);

} // namespace realtime
