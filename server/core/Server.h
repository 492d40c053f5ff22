#pragma once

#include "realtime/Expected.h"
#include "server/core/ServerConfig.h"

#include <asio.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace asio::ssl {
class context;
}

namespace server {

class Connection;
class World;

// The reference server: accepts connections, runs the protocol, and runs all game logic (the
// World and its extensions) on one strand. Embeddable: start it on port 0 and read port().
// Start, Stop, Run and the destructor are called from outside the server's threads.
class Server {
public:
    explicit Server(ServerConfig config);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Creates the data folder, binds and starts accepting; the error says what failed.
    realtime::Expected<std::uint16_t, std::string> Start();
    // Tells every client the server is shutting down, closes, joins the threads. Idempotent.
    void Stop();

    bool running() const { return running_; }
    const std::string& host() const { return config_.host; }
    // The bound port (the chosen one when the configuration said 0).
    std::uint16_t port() const { return port_; }
    const ServerConfig& config() const { return config_; }

    // Runs `task` on the logic strand and waits for it; before Start, runs it at once. This is
    // how extensions are registered and how tests script the server.
    void Run(const std::function<void(World&)>& task);

private:
    void Accept();
    void OnAccepted(std::error_code error, asio::ip::tcp::socket socket);
    void OnClosed(const std::shared_ptr<Connection>& connection);
    void Log(const std::string& line) const;
    std::optional<std::string> PrepareTls();

    ServerConfig config_;
    asio::io_context io_;
    asio::strand<asio::io_context::executor_type> logic_;
    asio::ip::tcp::acceptor acceptor_;
    std::unique_ptr<World> world_;
    // Set when connections speak TLS.
    std::shared_ptr<asio::ssl::context> tls_;
    std::vector<std::thread> threads_;
    std::uint16_t port_ = 0;
    bool running_ = false;
    bool stopping_ = false;
    std::uint64_t nextConnectionId_ = 1;
    std::map<std::string, std::size_t> perAddress_;
    std::size_t connections_ = 0;
    std::function<void()> onAllClosed_;
};

} // namespace server
