#pragma once

#include "realtime/Expected.h"
#include "server/core/LogicExecutor.h"
#include "server/core/ServerConfig.h"

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace realtime {
class DeadlineQueue;
}

namespace asio::ssl {
class context;
}

namespace server {

class Connection;
class World;

// The reference server: accepts connections, runs the protocol, and runs all game logic (the
// World and its extensions) on one strand. Embeddable: start it on port 0 and read port().
// Start, Stop, Run and the destructor are called from outside the server's threads.
//
// Threads: `ioThreads` threads in all (one per core by default). With one, everything runs on
// it: a read's messages are handled and answered on the spot. With n > 1, the accepting, the
// deadlines and the logic strand's home keep one thread and the connections are dealt out over
// n - 1 more, each thread with its own io_context, so that a connection's handlers never
// contend with another thread's for a queue. A read's messages are dispatched to the strand:
// while it is free they run on the connection's own thread, which writes the answers at once;
// each other connection takes the answers of a turn of the logic in one hand-over.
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
    // The most connections open at once: the configured cap, lowered at Start to fit the
    // process's file limit (whose soft value Start raises to the hard one).
    std::size_t connectionLimit() const { return connectionLimit_; }
    // The threads that run the server: `ioThreads`, or one per core when that is 0.
    int threadCount() const { return threadCount_; }
    // Accepts that failed since the server was made (out of file descriptors, for one); after
    // each the next try waits a little longer.
    std::uint64_t failedAccepts() const { return failedAccepts_; }
    // The memory the open connections' read buffers hold, frames received in part included.
    std::size_t readBufferBytes() const { return readBufferBytes_; }
    // The wire bytes of the messages read and waiting for the logic, all connections together.
    std::size_t pendingMessageBytes() const { return pendingMessageBytes_; }

    // Runs `task` on the logic strand and waits for it; before Start, runs it at once. This is
    // how extensions are registered and how tests script the server.
    void Run(const std::function<void(World&)>& task);

private:
    void Accept();
    void OnAccepted(std::error_code error, asio::ip::tcp::socket socket);
    void RetryAcceptLater(const std::error_code& error);
    void FitConnectionsToFileLimit();
    asio::any_io_executor NextConnectionExecutor();
    // Refuses a new connection from `address` when a cap is reached; false: refused.
    bool AdmitFrom(const std::string& address);
    void OnAuthenticated(const std::shared_ptr<Connection>& connection);
    void OnClosed(const std::shared_ptr<Connection>& connection);
    void Log(const std::string& line) const;
    std::optional<std::string> PrepareTls();

    using Clock = std::chrono::steady_clock;

    // Connections open from one address, and how many of them have not proved a name.
    struct AddressCount {
        std::size_t open = 0;
        std::size_t unauthenticated = 0;
    };

    ServerConfig config_;
    // Counted by the connections on their threads; declared before them, so that it outlives
    // every one.
    std::atomic<std::size_t> readBufferBytes_{0};
    std::atomic<std::size_t> pendingMessageBytes_{0};
    int threadCount_;
    // The connections' contexts when there are several threads. Declared before io_ so that
    // they outlive the handlers io_ destroys, which may hold connections living on them.
    std::vector<std::unique_ptr<asio::io_context>> pool_;
    std::size_t nextPool_ = 0;
    asio::io_context io_{1};
    asio::strand<LogicExecutor> logic_;
    // Every connection's deadlines on one timer.
    std::shared_ptr<realtime::DeadlineQueue> deadlines_;
    asio::ip::tcp::acceptor acceptor_;
    asio::steady_timer acceptRetry_;
    std::chrono::milliseconds acceptDelay_{0};
    std::atomic<std::uint64_t> failedAccepts_{0};
    std::uint64_t unreportedFailures_ = 0;
    std::optional<Clock::time_point> lastFailureReport_;
    std::size_t connectionLimit_;
    std::unique_ptr<World> world_;
    // Set when connections speak TLS.
    std::shared_ptr<asio::ssl::context> tls_;
    std::vector<std::thread> threads_;
    std::uint16_t port_ = 0;
    bool running_ = false;
    bool stopping_ = false;
    std::uint64_t nextConnectionId_ = 1;
    std::map<std::string, AddressCount> perAddress_;
    std::size_t connections_ = 0;
    std::function<void()> onAllClosed_;
};

} // namespace server
