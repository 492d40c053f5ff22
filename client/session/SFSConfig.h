#pragma once

#include <cstdint>
#include <string>

namespace client {

/// Where the game server lives. `name` and `databaseAddress` are labels only.
struct SFSConfig {
    std::string name;
    std::string serverAddress;
    std::int32_t serverPort = 0;
    std::string databaseAddress;

    SFSConfig() = default;
    SFSConfig(std::string name, std::string serverAddress, std::int32_t serverPort,
              std::string databaseAddress);
};

} // namespace client
