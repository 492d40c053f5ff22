#pragma once

#include "realtime/Expected.h"
#include "server/core/ServerConfig.h"

#include <filesystem>
#include <optional>
#include <string>

namespace server {

// The certificate chain and private key (PEM files) the server's TLS uses.
struct TlsFiles {
    std::filesystem::path certificate;
    std::filesystem::path key;
    // The development pair was made by this call.
    bool made = false;
};

// What `config` means for TLS: none when it speaks plain TCP; the files it names; else the
// self-signed development pair in its data folder ("tls/server.crt", ".key"), made the first
// time. The game server and its HTTP side both use the answer, so they show one certificate.
realtime::Expected<std::optional<TlsFiles>, std::string>
ResolveTlsFiles(const ServerConfig& config);

} // namespace server
