#pragma once

#include "server/http/HttpLimits.h"

#include <filesystem>
#include <functional>
#include <httplib.h>
#include <memory>
#include <optional>
#include <regex>
#include <shared_mutex>
#include <string>
#include <vector>

struct MHD_Daemon;

namespace server {

class ConnectionDeadlines;
class HandlerPool;

// The certificate chain and private key (PEM files) that make the HTTP side speak https only.
struct HttpTls {
    std::filesystem::path certificateFile;
    std::filesystem::path keyFile;
};

// The server's HTTP side: a reachability probe and whatever routes other modules register
// (development login provider, language packs...). Served on libmicrohttpd's event loop, within
// `HttpLimits`: a slow or greedy client costs one connection and bounded memory until its
// deadline. Handlers take cpp-httplib's request and answer types and run on a few threads of
// their own (never on the loop); they must guard what they share. Start, Stop and the route
// registration may be called from any one thread, also while serving.
class HttpService {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // Answers a GET with 200 "ok": the address clients probe for reachability and latency.
    static constexpr const char* kProbePath = "/probe";

    explicit HttpService(HttpLimits limits = {});
    ~HttpService();
    HttpService(const HttpService&) = delete;
    HttpService& operator=(const HttpService&) = delete;

    // Routes match the whole request path against an ECMAScript pattern; the first registered
    // match answers (a GET route answers HEAD too). Unmatched paths answer 404.
    void Get(const std::string& pattern, Handler handler);
    void Post(const std::string& pattern, Handler handler);

    // Listens on host:port (port 0: any free port), over TLS 1.2 or later when `tls` is given.
    // Empty on success, else why not.
    std::string Start(const std::string& host, int port, std::optional<HttpTls> tls = {});
    // Stops listening, lets running handlers finish and closes every connection; harmless when
    // not running.
    void Stop();

    bool running() const { return daemon_ != nullptr; }
    // The port listened on (the chosen one when started with 0); 0 when not running.
    int port() const { return port_; }
    const std::string& host() const { return host_; }
    bool https() const { return tls_.has_value(); }
    // The certificate files it serves with, while running over TLS.
    const std::optional<HttpTls>& tls() const { return tls_; }
    // "http://HOST:PORT" + path ("https" over TLS), as this machine reaches it: a wildcard
    // host reads as loopback.
    std::string Url(const std::string& path) const;

private:
    friend struct HttpCallbacks;

    struct Route {
        std::string method;
        std::regex pattern;
        Handler handler;
    };

    void Add(std::string method, const std::string& pattern, Handler handler);
    // Fills `request.matches` with the route's groups.
    void Dispatch(httplib::Request& request, httplib::Response& response) const;

    const HttpLimits limits_;
    mutable std::shared_mutex routesMutex_;
    std::vector<Route> routes_;
    std::unique_ptr<HandlerPool> handlers_;
    std::unique_ptr<ConnectionDeadlines> deadlines_;
    MHD_Daemon* daemon_ = nullptr;
    std::string host_;
    int port_ = 0;
    std::optional<HttpTls> tls_;
    // Held while the daemon runs; empty for plain HTTP.
    std::string certificatePem_;
    std::string keyPem_;
};

} // namespace server
