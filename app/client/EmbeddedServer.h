#pragma once

#include "AppOptions.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace server {
class ReferenceServer;
} // namespace server

namespace app {

/// The reference game server run inside the app on free loopback ports, put together as
/// marigolds-server puts it (server/assembly: game server, HTTP side with the reachability
/// probe, language packs, accounts and the development social provider) with the demo club
/// (server/demo) on, so the app works on a machine with no network and no server set up, and a
/// new player finds a club with running tables.
class EmbeddedServer {
public:
    /// Starts it with its data (accounts database) under `dataDir`; on failure returns nullptr
    /// and says why.
    static std::unique_ptr<EmbeddedServer> Start(const std::filesystem::path& dataDir,
                                                 std::string& error);
    ~EmbeddedServer();

    const ServerAddress& address() const { return address_; }
    /// The port of the server's HTTP side.
    std::uint16_t httpPort() const;
    /// "http://127.0.0.1:PORT" + path on the server's HTTP side.
    std::string HttpUrl(const std::string& path) const;

private:
    EmbeddedServer() = default;
    ServerAddress address_;
    std::unique_ptr<server::ReferenceServer> server_;
};

} // namespace app
