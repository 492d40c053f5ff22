#include "EmbeddedServer.h"

#include "engine/log/Debug.h"
#include "server/assembly/ReferenceServer.h"
#include "server/http/HttpService.h"

namespace app {

std::unique_ptr<EmbeddedServer> EmbeddedServer::Start(const std::filesystem::path& dataDir,
                                                      std::string& error) {
    server::ReferenceServerOptions options;
    options.game.host = "127.0.0.1";
    options.game.port = 0;
    options.game.dataDir = dataDir;
    options.game.log = [](std::string_view line) {
        engine::Debug::Log("server: " + std::string(line));
    };
    options.httpPort = 0;
    // Only this machine reaches it, and the player signs in socially without a real provider.
    options.signIn->devProvider = true;
    // A new player finds a club with running tables at once.
    options.demo = true;
    auto started = server::ReferenceServer::Start(std::move(options));
    if (!started) {
        error = started.error();
        return nullptr;
    }
    std::unique_ptr<EmbeddedServer> self(new EmbeddedServer);
    self->address_ = {started.value()->host(), started.value()->port()};
    self->server_ = std::move(started.value());
    return self;
}

EmbeddedServer::~EmbeddedServer() = default;

std::uint16_t EmbeddedServer::httpPort() const {
    return static_cast<std::uint16_t>(server_->http().port());
}

std::string EmbeddedServer::HttpUrl(const std::string& path) const {
    return server_->HttpUrl(path);
}

} // namespace app
