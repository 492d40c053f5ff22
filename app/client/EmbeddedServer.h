#pragma once

#include "AppOptions.h"

#include <filesystem>
#include <memory>
#include <string>

namespace app {

/// The reference game server run inside the app on a free loopback port, so the app works on
/// a machine with no network and no server set up.
class EmbeddedServer {
public:
    /// Starts it with its database under `dataDir`; on failure returns nullptr and says why.
    static std::unique_ptr<EmbeddedServer> Start(const std::filesystem::path& dataDir,
                                                 std::string& error);
    ~EmbeddedServer();

    const ServerAddress& address() const { return address_; }

private:
    EmbeddedServer() = default;
    ServerAddress address_;
};

} // namespace app
