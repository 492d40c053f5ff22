#include "EmbeddedServer.h"

namespace app {

std::unique_ptr<EmbeddedServer> EmbeddedServer::Start(const std::filesystem::path& dataDir,
                                                      std::string& error) {
    (void)dataDir;
    error = "this build has no embedded game server";
    return nullptr;
}

EmbeddedServer::~EmbeddedServer() = default;

} // namespace app
