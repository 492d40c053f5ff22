#include "EmbeddedServer.h"

#include "engine/log/Debug.h"
#include "server/accounts/SignInServices.h"
#include "server/core/Server.h"
#include "server/http/HttpService.h"
#include "server/localization/LocalizationRoutes.h"

namespace app {

std::unique_ptr<EmbeddedServer> EmbeddedServer::Start(const std::filesystem::path& dataDir,
                                                      std::string& error) {
    std::unique_ptr<EmbeddedServer> self(new EmbeddedServer);
    server::ServerConfig config;
    config.host = "127.0.0.1";
    config.port = 0;
    config.dataDir = dataDir;
    config.log = [](std::string_view line) { engine::Debug::Log("server: " + std::string(line)); };
    self->server_ = std::make_unique<server::Server>(std::move(config));
    auto port = self->server_->Start();
    if (!port) {
        error = "game server: " + port.error();
        return nullptr;
    }
    self->address_ = {"127.0.0.1", port.value()};
    self->http_ = std::make_unique<server::HttpService>();
    server::LocalizationRoutes::Register(*self->http_);
    if (std::string why = self->http_->Start("127.0.0.1", 0); !why.empty()) {
        error = "HTTP side: " + why;
        return nullptr;
    }
    auto signIn = server::SignInServices::Start(*self->server_, *self->http_, {});
    if (!signIn) {
        error = "sign-in: " + signIn.error();
        return nullptr;
    }
    self->signIn_ = std::move(signIn.value());
    return self;
}

EmbeddedServer::~EmbeddedServer() {
    // Sign-in goes before the game server it is registered on stops.
    signIn_.reset();
    if (http_)
        http_->Stop();
    if (server_)
        server_->Stop();
}

std::string EmbeddedServer::HttpUrl(const std::string& path) const {
    return http_->Url(path);
}

} // namespace app
