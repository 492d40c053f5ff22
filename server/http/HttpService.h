#pragma once

#include <functional>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <regex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

namespace server {

// The server's HTTP side: a reachability probe and whatever routes other modules register
// (development login provider, language packs...). Serves on threads of its own; handlers run
// on those threads and must guard what they share. Start, Stop and the route registration may
// be called from any one thread, also while serving.
class HttpService {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // Answers a GET with 200 "ok": the address clients probe for reachability and latency.
    static constexpr const char* kProbePath = "/probe";

    HttpService();
    ~HttpService();
    HttpService(const HttpService&) = delete;
    HttpService& operator=(const HttpService&) = delete;

    // Routes match the whole request path against an ECMAScript pattern; the first registered
    // match answers. Unmatched paths answer 404.
    void Get(const std::string& pattern, Handler handler);
    void Post(const std::string& pattern, Handler handler);

    // Listens on host:port (port 0: any free port). Empty on success, else why not.
    std::string Start(const std::string& host, int port);
    // Stops listening and waits for the serving thread; harmless when not running.
    void Stop();

    bool running() const { return server_ != nullptr; }
    // The port listened on (the chosen one when started with 0); 0 when not running.
    int port() const { return port_; }
    const std::string& host() const { return host_; }
    // "http://HOST:PORT" + path.
    std::string Url(const std::string& path) const;

private:
    struct Route {
        std::string method;
        std::regex pattern;
        Handler handler;
    };

    void Add(std::string method, const std::string& pattern, Handler handler);
    void Dispatch(const httplib::Request& request, httplib::Response& response) const;

    mutable std::shared_mutex routesMutex_;
    std::vector<Route> routes_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::string host_;
    int port_ = 0;
};

} // namespace server
