#include "engine/social/LoopbackRedirect.h"

#include <chrono>
#include <httplib.h>

namespace engine {

LoopbackRedirect::LoopbackRedirect() = default;

LoopbackRedirect::~LoopbackRedirect() {
    Stop();
}

std::string LoopbackRedirect::Start() {
    Stop();
    server_ = std::make_unique<httplib::Server>();
    server_->Get(kPath, [this](const httplib::Request& request, httplib::Response& response) {
        {
            std::lock_guard lock(mutex_);
            if (!received_ && !taken_) {
                std::map<std::string, std::string> parameters;
                for (const auto& [name, value] : request.params)
                    parameters.emplace(name, value);
                received_ = std::move(parameters);
            }
        }
        response.set_content("<!doctype html><title>Marigolds</title><p>You can close this page "
                             "and return to Marigolds.</p>",
                             "text/html; charset=utf-8");
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        server_.reset();
        port_ = 0;
        return "Cannot listen on the loopback address for the login redirect";
    }
    thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
    // A stop() that comes before the serving loop has begun would be lost and the join in Stop()
    // would wait for ever; the loop marks itself running as its first step.
    // Bounded, in case the loop ends at once on an accept error.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    return {};
}

void LoopbackRedirect::Stop() {
    if (server_) {
        server_->stop();
        if (thread_.joinable())
            thread_.join();
        server_.reset();
    }
    port_ = 0;
    std::lock_guard lock(mutex_);
    received_.reset();
    taken_ = false;
}

std::string LoopbackRedirect::redirectUri() const {
    return "http://127.0.0.1:" + std::to_string(port_) + kPath;
}

std::optional<std::map<std::string, std::string>> LoopbackRedirect::Take() {
    std::lock_guard lock(mutex_);
    if (!received_ || taken_)
        return std::nullopt;
    taken_ = true;
    return std::move(received_);
}

} // namespace engine
