#include "HttpService.h"

#include <chrono>
#include <iostream>

namespace server {

namespace {

// Requests larger than this are refused before a handler sees them.
constexpr std::size_t kMaxRequestBytes = 1024 * 1024;

} // namespace

HttpService::HttpService() {
    Get(kProbePath, [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", "text/plain");
    });
}

HttpService::~HttpService() {
    Stop();
}

void HttpService::Get(const std::string& pattern, Handler handler) {
    Add("GET", pattern, std::move(handler));
}

void HttpService::Post(const std::string& pattern, Handler handler) {
    Add("POST", pattern, std::move(handler));
}

void HttpService::Add(std::string method, const std::string& pattern, Handler handler) {
    std::unique_lock lock(routesMutex_);
    routes_.push_back(Route{std::move(method), std::regex(pattern), std::move(handler)});
}

void HttpService::Dispatch(const httplib::Request& request, httplib::Response& response) const {
    // The request is matched again on a copy so that `matches` holds the route's own groups
    // (the server matched its catch-all pattern).
    httplib::Request routed = request;
    Handler handler;
    {
        std::shared_lock lock(routesMutex_);
        for (const Route& route : routes_) {
            if (route.method == routed.method &&
                std::regex_match(routed.path, routed.matches, route.pattern)) {
                handler = route.handler;
                break;
            }
        }
    }
    if (!handler) {
        response.status = 404;
        response.set_content("not found", "text/plain");
        return;
    }
    try {
        handler(routed, response);
    } catch (const std::exception& error) {
        std::cerr << "http: " << request.method << " " << request.path
                  << " failed: " << error.what() << "\n";
        response.status = 500;
        response.set_content("internal error", "text/plain");
    }
}

std::string HttpService::Start(const std::string& host, int port) {
    if (running()) {
        return "HTTP service already listening on " + host_ + ":" + std::to_string(port_);
    }
    auto server = std::make_unique<httplib::Server>();
    server->set_payload_max_length(kMaxRequestBytes);
    server->set_read_timeout(5, 0);
    server->set_write_timeout(5, 0);
    // Stop() waits for idle kept-alive connections; a short keep-alive keeps that wait short.
    server->set_keep_alive_timeout(1);
    const auto dispatch = [this](const httplib::Request& request, httplib::Response& response) {
        Dispatch(request, response);
    };
    server->Get(".*", dispatch);
    server->Post(".*", dispatch);
    const int bound =
        port == 0 ? server->bind_to_any_port(host) : (server->bind_to_port(host, port) ? port : -1);
    if (bound <= 0) {
        return "HTTP service cannot listen on " + host + ":" + std::to_string(port);
    }
    host_ = host;
    port_ = bound;
    server_ = std::move(server);
    // The socket is already listening, so connections made before the thread accepts wait in
    // the backlog instead of being refused.
    thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
    // A stop() that comes before the serving loop has begun would be lost, and the join in
    // Stop() would wait for ever; the loop marks itself running as its first step.
    // Bounded, in case the loop ends at once on an accept error.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    return {};
}

void HttpService::Stop() {
    if (!server_) {
        return;
    }
    server_->stop();
    if (thread_.joinable()) {
        thread_.join();
    }
    server_.reset();
    port_ = 0;
}

std::string HttpService::Url(const std::string& path) const {
    return "http://" + host_ + ":" + std::to_string(port_) + path;
}

} // namespace server
