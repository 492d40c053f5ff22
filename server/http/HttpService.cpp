// Sections: routes, libmicrohttpd callbacks, start and stop.
#include "HttpService.h"

#include "ConnectionDeadlines.h"
#include "HandlerPool.h"
#include "MhdMessages.h"

#include <charconv>
#include <cstring>
#include <fstream>
#include <iostream>
#include <netdb.h>
#include <sstream>
#include <utility>

namespace server {

namespace {

constexpr const char* kBodyTooLarge = "request body too large";

// One request between libmicrohttpd's calls: its body as it arrives, then the handler's answer.
struct Exchange {
    std::string body;
    // Tells the call that finds the body complete from the one after the resume, which sends the
    // answer.
    bool dispatched = false;
    // Written on a handler thread while the connection is suspended and read on the loop after the
    // resume, so it needs no lock.
    httplib::Response response;
};

// The game server's TLS in GnuTLS's words: TLS 1.2 or later, and at 1.2 only forward-secret
// key exchanges with AEAD ciphers.
constexpr const char* kTlsPriorities =
    "SECURE128:-VERS-ALL:+VERS-TLS1.3:+VERS-TLS1.2:-CIPHER-ALL:+AES-128-GCM:+AES-256-GCM:"
    "+CHACHA20-POLY1305:-MAC-ALL:+AEAD:-KX-ALL:+ECDHE-ECDSA:+ECDHE-RSA";

// The whole file, byte for byte; an empty file counts as unreadable, like a missing one.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string content = std::move(text).str();
    if (content.empty()) {
        return std::nullopt;
    }
    return content;
}

// Text that does not start with a number, or a number too big for 64 bits, counts as too large.
// With a limit of 16384, "16384" passes and "16385" does not.
bool DeclaresMoreThan(const char* contentLength, std::size_t limit) {
    std::uint64_t length = 0;
    const char* end = contentLength + std::strlen(contentLength);
    return std::from_chars(contentLength, end, length).ec != std::errc() || length > limit;
}

} // namespace

// ---- routes ----

HttpService::HttpService(HttpLimits limits) : limits_(limits) {
    // Registered before any other route, so a later one for the same path never takes its place.
    Get(kProbePath, [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", "text/plain");
    });
}

// The loop and the handler threads use the members, so they must end before the members go.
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
    // Exclusive, because handler threads may be walking the routes. A malformed pattern throws
    // std::regex_error before the list changes.
    std::unique_lock lock(routesMutex_);
    routes_.push_back(Route{std::move(method), std::regex(pattern), std::move(handler)});
}

void HttpService::Dispatch(httplib::Request& request, httplib::Response& response) const {
    // Only the lookup treats HEAD as GET; the handler still sees the request's own method. The
    // reference keeps the string made here alive to the end of the function.
    const std::string& method = request.method == "HEAD" ? "GET" : request.method;
    Handler handler;
    {
        std::shared_lock lock(routesMutex_);
        for (const Route& route : routes_) {
            // The matches point into request.path, so the request must not be moved, nor its path
            // changed, between here and the handler's end.
            if (route.method == method &&
                std::regex_match(request.path, request.matches, route.pattern)) {
                // Copied so that the handler runs without the lock: a slow one does not hold up a
                // registration, and a handler may itself add routes.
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
    // Nothing in HandlerPool::Run catches, so an exception passing through here would end the
    // process and skip the resume that follows Dispatch.
    try {
        handler(request, response);
    } catch (const std::exception& error) {
        std::cerr << "http: " << request.method << " " << request.path
                  << " failed: " << error.what() << "\n";
        // Starts afresh, so no header or body the handler had already set goes out with the 500.
        response = httplib::Response();
        response.status = 500;
        response.set_content("internal error", "text/plain");
    }
}

// ---- libmicrohttpd callbacks ----

// They run on libmicrohttpd's loop thread; `cls` is the service.
struct HttpCallbacks {
    // Called with the head read, then with each piece of the body, then with the body done,
    // then again once the handler has answered (the connection is suspended in between).
    static MHD_Result Answer(void* cls, MHD_Connection* connection, const char* url,
                             const char* method, const char* version, const char* upload,
                             size_t* uploadSize, void** context) {
        HttpService& service = *static_cast<HttpService*>(cls);
        auto* exchange = static_cast<Exchange*>(*context);
        const std::size_t limit = service.limits_.bodyBytes;
        // First call for this request. The context owns the Exchange from here until Completed
        // deletes it; returning MHD_YES without an answer lets the body come.
        if (exchange == nullptr) {
            *context = new Exchange;
            const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND,
                                                             MHD_HTTP_HEADER_CONTENT_LENGTH);
            // Refused before the body comes, which is then never read.
            return length != nullptr && DeclaresMoreThan(length, limit)
                       ? SendText(connection, MHD_HTTP_CONTENT_TOO_LARGE, kBodyTooLarge)
                       : MHD_YES;
        }
        if (*uploadSize != 0) {
            // The count set to zero tells libmicrohttpd that the whole piece was taken; what is
            // left in it would be offered again.
            const std::size_t size = std::exchange(*uploadSize, 0);
            // Catches bodies that declared no length, such as chunked ones. With a limit of 16384,
            // 16000 bytes held and a piece of 500 make 16500, which is refused.
            if (exchange->body.size() + size > limit) {
                // No answer can be queued while a body is arriving: the connection is closed.
                return MHD_NO;
            }
            exchange->body.append(upload, size);
            return MHD_YES;
        }
        if (exchange->dispatched) {
            return SendResponse(connection, exchange->response);
        }
        // Without this the call after the resume would run the handler a second time.
        exchange->dispatched = true;
        httplib::Request request =
            ReadRequest(connection, method, url, version, std::move(exchange->body));
        // Suspended before the job can resume it.
        MHD_suspend_connection(connection);
        // The job holds the Exchange by plain pointer, which stays valid because a suspended
        // connection does not complete. The request moves into the job before Dispatch fills its
        // matches, so they point into the job's own copy of the path.
        const bool posted = service.handlers_->Post(
            [&service, connection, exchange, request = std::move(request)]() mutable {
                service.Dispatch(request, exchange->response);
                // Must stay last: once resumed, the loop may send the answer and delete the
                // Exchange at any moment.
                MHD_resume_connection(connection);
            });
        // The pool is closed and the job will not run, so the resume has to happen here. The next
        // call sends this 503.
        if (!posted) {
            exchange->response.status = MHD_HTTP_SERVICE_UNAVAILABLE;
            exchange->response.set_content("the HTTP side is stopping", "text/plain");
            MHD_resume_connection(connection);
        }
        return MHD_YES;
    }

    // Ends one request, not the connection: the next request on it starts with a null context and
    // a full time allowance. The context is already null if the request ended before Answer saw
    // it, and deleting null does nothing.
    static void Completed(void* cls, MHD_Connection* connection, void** context,
                          MHD_RequestTerminationCode) {
        delete static_cast<Exchange*>(std::exchange(*context, nullptr));
        static_cast<HttpService*>(cls)->deadlines_->Restart(connection);
    }

    static void Connection(void* cls, MHD_Connection* connection, void**,
                           MHD_ConnectionNotificationCode code) {
        ConnectionDeadlines& deadlines = *static_cast<HttpService*>(cls)->deadlines_;
        // The only other code is the closing one, and the socket number must be dropped then.
        if (code != MHD_CONNECTION_NOTIFY_STARTED) {
            deadlines.Forget(connection);
            return;
        }
        if (const MHD_ConnectionInfo* info =
                MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD)) {
            deadlines.Watch(connection, info->connect_fd);
        }
    }
};

// ---- start and stop ----

std::string HttpService::Start(const std::string& host, int port, std::optional<HttpTls> tls) {
    const std::string where = host + ":" + std::to_string(port);
    if (running()) {
        return "HTTP service already listening on " + host_ + ":" + std::to_string(port_);
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string portText = std::to_string(port);
    if (const int error = getaddrinfo(host.c_str(), portText.c_str(), &hints, &found); error != 0) {
        return "HTTP service cannot listen on " + where + ": " + gai_strerror(error);
    }
    // Copied into storage that fits both families, so the list can be freed before the early
    // returns below.
    sockaddr_storage address{};
    std::memcpy(&address, found->ai_addr, found->ai_addrlen);
    freeaddrinfo(found);

    // libmicrohttpd reads the PEM text while the daemon starts; the members keep it until Stop
    // all the same.
    std::vector<MHD_OptionItem> tlsOptions;
    if (tls) {
        auto certificate = ReadFile(tls->certificateFile);
        auto key = ReadFile(tls->keyFile);
        // Both files are read before any member changes, so a failure here leaves the service as
        // it was.
        if (!certificate || !key) {
            return "HTTP service cannot read " +
                   (certificate ? tls->keyFile : tls->certificateFile).string();
        }
        certificatePem_ = std::move(*certificate);
        keyPem_ = std::move(*key);
        tlsOptions = {{MHD_OPTION_HTTPS_MEM_KEY, 0, keyPem_.data()},
                      {MHD_OPTION_HTTPS_MEM_CERT, 0, certificatePem_.data()},
                      {MHD_OPTION_HTTPS_PRIORITIES, 0, const_cast<char*>(kTlsPriorities)}};
    }
    // The array is passed for plain HTTP too, so it needs its end mark even when it holds nothing
    // else.
    tlsOptions.push_back({MHD_OPTION_END, 0, nullptr});

    // Both must exist before the daemon starts, since its thread may call back before
    // MHD_start_daemon has returned.
    handlers_ = std::make_unique<HandlerPool>(limits_.handlerThreads);
    deadlines_ = std::make_unique<ConnectionDeadlines>(limits_.requestDeadline);
    const unsigned flags = MHD_USE_AUTO_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME |
                           (address.ss_family == AF_INET6 ? MHD_USE_IPv6 : 0) |
                           (tls ? MHD_USE_TLS : 0);
    // The options are variadic, so each value must have exactly the type libmicrohttpd reads,
    // hence the cast of the time-out. The socket address already carries the port and takes
    // precedence over the port argument.
    daemon_ = MHD_start_daemon(
        flags, static_cast<uint16_t>(port), nullptr, nullptr, &HttpCallbacks::Answer, this,
        MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&address), MHD_OPTION_CONNECTION_LIMIT,
        limits_.connections, MHD_OPTION_PER_IP_CONNECTION_LIMIT, limits_.connectionsPerAddress,
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, limits_.connectionMemory, MHD_OPTION_CONNECTION_TIMEOUT,
        static_cast<unsigned>(limits_.idleTimeout.count()), MHD_OPTION_NOTIFY_COMPLETED,
        &HttpCallbacks::Completed, this, MHD_OPTION_NOTIFY_CONNECTION, &HttpCallbacks::Connection,
        this, MHD_OPTION_ARRAY, tlsOptions.data(), MHD_OPTION_END);
    if (daemon_ == nullptr) {
        handlers_.reset();
        deadlines_.reset();
        certificatePem_.clear();
        keyPem_.clear();
        return "HTTP service cannot listen on " + where + (tls ? " over TLS" : "");
    }
    // With port 0 the system picks one, and only the daemon knows which.
    const MHD_DaemonInfo* bound = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    host_ = host;
    port_ = bound != nullptr ? bound->port : port;
    tls_ = std::move(tls);
    return {};
}

void HttpService::Stop() {
    if (daemon_ == nullptr) {
        return;
    }
    // Every job resumes its connection, and libmicrohttpd must not stop with one suspended;
    // requests that complete from now on are answered 503 on the loop.
    handlers_->Close();
    // Callbacks may still come until this returns, and they use the pool and the deadlines, so
    // those two are released only afterwards.
    MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
    handlers_.reset();
    deadlines_.reset();
    port_ = 0;
    tls_.reset();
    certificatePem_.clear();
    keyPem_.clear();
}

std::string HttpService::Url(const std::string& path) const {
    const std::string host = host_ == "0.0.0.0" ? "127.0.0.1" : host_ == "::" ? "::1" : host_;
    const bool v6 = host.find(':') != std::string::npos;
    return (https() ? "https://" : "http://") + (v6 ? "[" + host + "]" : host) + ":" +
           std::to_string(port_) + path;
}

} // namespace server
