#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace engine {

// Receives the provider's redirect after a browser login (the loopback redirect of native apps):
// listens on 127.0.0.1 at a free port for one GET of "/callback", answers the browser with a
// short page, and keeps the query parameters for the frame loop to take. Serves on its own
// thread; Start, Take and Stop are for the frame loop.
class LoopbackRedirect {
public:
    static constexpr const char* kPath = "/callback";

    LoopbackRedirect();
    ~LoopbackRedirect();
    LoopbackRedirect(const LoopbackRedirect&) = delete;
    LoopbackRedirect& operator=(const LoopbackRedirect&) = delete;

    // Empty on success, else why it could not listen.
    std::string Start();
    void Stop();
    // "http://127.0.0.1:PORT/callback".
    std::string redirectUri() const;
    // The redirect's query parameters, once it has arrived (then only once).
    std::optional<std::map<std::string, std::string>> Take();

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::optional<std::map<std::string, std::string>> received_;
    bool taken_ = false;
};

} // namespace engine
