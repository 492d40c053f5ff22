#include "server/assembly/ReferenceServer.h"

#include "server/core/Server.h"
#include "server/http/HttpService.h"
#include "server/localization/LocalizationRoutes.h"

namespace server {

ReferenceServer::ReferenceServer() : http_(std::make_unique<HttpService>()) {}

realtime::Expected<std::unique_ptr<ReferenceServer>, std::string>
ReferenceServer::Start(ReferenceServerOptions options) {
    std::unique_ptr<ReferenceServer> self(new ReferenceServer);
    self->game_ = std::make_unique<Server>(options.game);
    if (options.httpPort) {
        LocalizationRoutes::Register(*self->http_);
        if (std::string error = self->http_->Start(options.game.host, *options.httpPort);
            !error.empty()) {
            return realtime::MakeUnexpected("HTTP side: " + error);
        }
    }
    // Registered on the world before the game server accepts: no client can be early.
    if (options.signIn) {
        auto signIn = SignInServices::Start(*self->game_, *self->http_, std::move(*options.signIn));
        if (!signIn) {
            return realtime::MakeUnexpected("sign-in: " + signIn.error());
        }
        self->signIn_ = std::move(signIn.value());
    }
    if (auto started = self->game_->Start(); !started) {
        return realtime::MakeUnexpected("game server: " + started.error());
    }
    return self;
}

ReferenceServer::~ReferenceServer() {
    // Sign-in posts its answers to the game server, so it goes first.
    signIn_.reset();
    http_->Stop();
    if (game_) {
        game_->Stop();
    }
}

const std::string& ReferenceServer::host() const {
    return game_->host();
}

std::uint16_t ReferenceServer::port() const {
    return game_->port();
}

std::string ReferenceServer::HttpUrl(const std::string& path) const {
    return http_->Url(path);
}

} // namespace server
