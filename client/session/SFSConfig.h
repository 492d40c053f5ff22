#pragma once

#include <cstdint>
#include <string>

namespace client {

/// Where the game server lives. `name` and `databaseAddress` are labels only.
struct SFSConfig {
    /// The reference server's HTTP side when nobody says otherwise.
    static constexpr std::int32_t kDefaultWebPort = 9934;

    std::string name;
    std::string serverAddress;
    std::int32_t serverPort = 0;
    std::string databaseAddress;
    /// The server's web side (probe, language packs) on `serverAddress`: the port and scheme
    /// its handshake announced, or that the app knows; port 0 while unknown.
    std::int32_t webPort = 0;
    bool webHttps = false;

    SFSConfig() = default;
    SFSConfig(std::string name, std::string serverAddress, std::int32_t serverPort,
              std::string databaseAddress);

    /// "http://serverAddress:webPort" + path, "https" as announced. While the port is unknown:
    /// the default web port, over https when the game connection speaks TLS (`gameTls`), as
    /// the reference server's two sides do.
    std::string WebUrl(const std::string& path, bool gameTls) const;
};

} // namespace client
