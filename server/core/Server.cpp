#include "server/core/Server.h"

#include "realtime/DeadlineQueue.h"
#include "realtime/FramedLink.h"
#include "realtime/TcpStream.h"
#include "realtime/TlsStream.h"
#include "server/core/Connection.h"
#include "server/core/LogText.h"
#include "server/core/TlsFiles.h"
#include "server/core/World.h"

#include <algorithm>
#include <future>
#include <limits>
#include <pthread.h>
#include <sys/resource.h>

namespace server {
namespace {

// Descriptors kept free of connections: the listening socket, the io contexts' own, the
// database, the HTTP side, log files.
constexpr std::size_t kReservedFiles = 64;
constexpr auto kFirstAcceptDelay = std::chrono::milliseconds(50);
constexpr auto kLongestAcceptDelay = std::chrono::milliseconds(1000);
// A failing accept is reported once, then at most this often, with the count in between.
constexpr auto kAcceptReportInterval = std::chrono::seconds(10);

// Raises the soft limit on open files to the hard one; returns the limit now in force.
std::size_t RaiseFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return std::numeric_limits<std::size_t>::max();
    }
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = raised.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) {
            limit = raised;
        }
    }
    return limit.rlim_cur == RLIM_INFINITY ? std::numeric_limits<std::size_t>::max()
                                           : static_cast<std::size_t>(limit.rlim_cur);
}

int IoThreadCount(const ServerConfig& config) {
    if (config.ioThreads > 0) {
        return config.ioThreads;
    }
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Every line of the server, its world and its connections passes this one escaping sink.
ServerConfig WithEscapingLog(ServerConfig config) {
    config.log = EscapingLogSink(std::move(config.log));
    return config;
}

} // namespace

Server::Server(ServerConfig config)
    : config_(WithEscapingLog(std::move(config))), threadCount_(IoThreadCount(config_)),
      logic_(MakeLogicStrand(io_)), deadlines_(std::make_shared<realtime::DeadlineQueue>(
                                        io_.get_executor(), Connection::DeadlineStep(config_))),
      acceptor_(logic_), acceptRetry_(logic_), connectionLimit_(config_.maxConnections),
      world_(std::make_unique<World>(config_, logic_)) {
    for (int i = 1; i < threadCount_; ++i) {
        pool_.push_back(std::make_unique<asio::io_context>(1));
        // A context opens its descriptors (epoll, its wake-up) with its first timer or socket:
        // now, so that a process out of descriptors later fails an accept, not a context.
        asio::steady_timer opensTheContext(*pool_.back());
    }
}

Server::~Server() {
    Stop();
    // Pending handlers hold connections, which hold references into the configuration.
    world_.reset();
}

void Server::Log(const std::string& line) const {
    config_.log(line);
}

realtime::Expected<std::uint16_t, std::string> Server::Start() {
    if (running_) {
        return port_;
    }
    if (!config_.dataDir.empty()) {
        std::error_code error;
        std::filesystem::create_directories(config_.dataDir, error);
        if (error) {
            return realtime::MakeUnexpected("cannot create the data folder " +
                                            config_.dataDir.string() + ": " + error.message());
        }
    }
    if (auto tlsError = PrepareTls()) {
        return realtime::MakeUnexpected(*tlsError);
    }
    std::error_code error;
    auto address = asio::ip::make_address(config_.host, error);
    if (error) {
        return realtime::MakeUnexpected("bad host address " + config_.host + ": " +
                                        error.message());
    }
    asio::ip::tcp::endpoint endpoint(address, config_.port);
    acceptor_.open(endpoint.protocol(), error);
    if (!error) {
        acceptor_.set_option(asio::ip::tcp::acceptor::reuse_address(true), error);
        acceptor_.bind(endpoint, error);
    }
    if (!error) {
        acceptor_.listen(asio::socket_base::max_listen_connections, error);
    }
    if (error) {
        std::error_code ignored;
        acceptor_.close(ignored);
        return realtime::MakeUnexpected("cannot listen on " + config_.host + ":" +
                                        std::to_string(config_.port) + ": " + error.message());
    }
    port_ = acceptor_.local_endpoint().port();
    FitConnectionsToFileLimit();
    running_ = true;
    io_.restart();
    asio::post(logic_, [this] { Accept(); });
    // Named so that tools (and the load benchmark) tell the server's threads apart.
    auto runner = [](asio::io_context* context) {
        return [context] {
            pthread_setname_np(pthread_self(), "mg-io");
            auto work = asio::make_work_guard(*context);
            context->run();
        };
    };
    threads_.emplace_back(runner(&io_));
    for (auto& context : pool_) {
        context->restart();
        threads_.emplace_back(runner(context.get()));
    }
    return port_;
}

// A server that accepted more connections than it may open files would fail every accept
// after, so the cap stays below the limit, with room for the files the server opens itself.
void Server::FitConnectionsToFileLimit() {
    const std::size_t files = RaiseFileLimit();
    const std::size_t room = files - std::min(kReservedFiles, files / 4);
    connectionLimit_ = std::min(config_.maxConnections, room);
    if (connectionLimit_ < config_.maxConnections) {
        Log("at most " + std::to_string(connectionLimit_) + " connections: the process may open " +
            std::to_string(files) + " files");
    }
}

std::optional<std::string> Server::PrepareTls() {
    tls_.reset();
    auto files = ResolveTlsFiles(config_);
    if (!files) {
        return files.error();
    }
    if (!files.value()) {
        return std::nullopt;
    }
    if (files.value()->made) {
        Log("made a self-signed development certificate " + files.value()->certificate.string() +
            "; clients must be told to trust it");
    }
    auto context = realtime::MakeServerTlsContext(files.value()->certificate, files.value()->key);
    if (!context) {
        return context.error();
    }
    tls_ = context.value();
    return std::nullopt;
}

// With one thread connections share the logic's context; else they take turns over the
// pool. Either way each connection's context is run by one thread, which is what its
// handlers rely on.
asio::any_io_executor Server::NextConnectionExecutor() {
    if (pool_.empty()) {
        return io_.get_executor();
    }
    return pool_[nextPool_++ % pool_.size()]->get_executor();
}

void Server::Accept() {
    acceptor_.async_accept(
        NextConnectionExecutor(),
        asio::bind_executor(logic_, [this](std::error_code error, asio::ip::tcp::socket socket) {
            OnAccepted(error, std::move(socket));
        }));
}

// An accept that failed (no file descriptor left, most often) fails again if tried at once:
// the next try waits, longer each time, and the log says so once in a while, not each time.
void Server::RetryAcceptLater(const std::error_code& error) {
    ++failedAccepts_;
    ++unreportedFailures_;
    acceptDelay_ = std::clamp(acceptDelay_ * 2, kFirstAcceptDelay, kLongestAcceptDelay);
    const auto now = Clock::now();
    if (!lastFailureReport_ || now - *lastFailureReport_ >= kAcceptReportInterval) {
        Log("accept failed" +
            (unreportedFailures_ > 1
                 ? " " + std::to_string(unreportedFailures_) + " times since the last report"
                 : std::string()) +
            ": " + error.message() + "; trying again in " + realtime::Millis(acceptDelay_));
        lastFailureReport_ = now;
        unreportedFailures_ = 0;
    }
    acceptRetry_.expires_after(acceptDelay_);
    acceptRetry_.async_wait([this](std::error_code waitError) {
        if (!waitError && !stopping_ && acceptor_.is_open()) {
            Accept();
        }
    });
}

void Server::OnAccepted(std::error_code error, asio::ip::tcp::socket socket) {
    if (stopping_ || !acceptor_.is_open()) {
        return;
    }
    if (error) {
        RetryAcceptLater(error);
        return;
    }
    acceptDelay_ = std::chrono::milliseconds(0);
    std::error_code endpointError;
    const auto remote = socket.remote_endpoint(endpointError);
    const std::string address = endpointError ? "unknown" : remote.address().to_string();
    if (!AdmitFrom(address)) {
        socket.close(endpointError);
        Accept();
        return;
    }
    ++connections_;
    auto& fromAddress = perAddress_[address];
    ++fromAddress.open;
    ++fromAddress.unauthenticated;
    auto executor = socket.get_executor();
    Connection::Callbacks callbacks{
        [this](const std::shared_ptr<Connection>& connection,
               std::vector<realtime::DataObject> messages) {
            asio::dispatch(logic_, [this, connection, messages = std::move(messages)] {
                for (const auto& message : messages) {
                    world_->OnMessage(connection, message);
                }
                connection->MessagesHandled(messages.size());
            });
        },
        [this](const std::shared_ptr<Connection>& connection) {
            asio::post(logic_, [this, connection] { OnClosed(connection); });
        },
        [this](const std::shared_ptr<Connection>& connection) { OnAuthenticated(connection); }};
    auto connection = std::make_shared<Connection>(
        tls_ ? std::unique_ptr<realtime::Stream>(
                   std::make_unique<realtime::TlsStream>(std::move(socket), tls_))
             : std::make_unique<realtime::TcpStream>(std::move(socket)),
        std::move(executor), deadlines_, config_, nextConnectionId_++, address,
        std::move(callbacks), &readBufferBytes_, &pendingMessageBytes_);
    world_->OnConnected(connection);
    connection->Start();
    Accept();
}

// A peer that has not proved who it is may hold only a few of its address's connections, so
// that one address cannot take every slot without an account.
bool Server::AdmitFrom(const std::string& address) {
    const std::string refusing = "refusing a connection from " + address + ": ";
    if (connections_ >= connectionLimit_) {
        Log(refusing + std::to_string(connections_) + " connections are open, the most allowed");
        return false;
    }
    const auto it = perAddress_.find(address);
    const AddressCount count = it == perAddress_.end() ? AddressCount{} : it->second;
    if (count.open >= config_.maxConnectionsPerAddress) {
        Log(refusing + "it already has " + std::to_string(count.open) +
            " connections, the most allowed per address");
        return false;
    }
    if (count.unauthenticated >= config_.maxUnauthenticatedPerAddress) {
        Log(refusing + "it already has " + std::to_string(count.unauthenticated) +
            " connections without a sign-in, the most allowed per address");
        return false;
    }
    return true;
}

void Server::OnAuthenticated(const std::shared_ptr<Connection>& connection) {
    if (auto it = perAddress_.find(connection->address()); it != perAddress_.end()) {
        --it->second.unauthenticated;
    }
}

void Server::OnClosed(const std::shared_ptr<Connection>& connection) {
    world_->OnClosed(connection);
    --connections_;
    auto& count = perAddress_[connection->address()];
    if (!connection->authenticated()) {
        --count.unauthenticated;
    }
    if (--count.open == 0) {
        perAddress_.erase(connection->address());
    }
    if (stopping_ && connections_ == 0 && onAllClosed_) {
        onAllClosed_();
        onAllClosed_ = nullptr;
    }
}

void Server::Run(const std::function<void(World&)>& task) {
    if (!running_) {
        task(*world_);
        return;
    }
    std::promise<void> done;
    asio::post(logic_, [&] {
        task(*world_);
        done.set_value();
    });
    done.get_future().wait();
}

void Server::Stop() {
    if (!running_) {
        return;
    }
    std::promise<void> closed;
    auto closedFuture = closed.get_future();
    asio::post(logic_, [this, &closed] {
        stopping_ = true;
        std::error_code ignored;
        acceptor_.close(ignored);
        acceptRetry_.cancel();
        if (connections_ == 0) {
            closed.set_value();
            return;
        }
        onAllClosed_ = [&closed] { closed.set_value(); };
        world_->CloseAll(realtime::ErrorCode::ServerShutdown, "Server shutting down");
    });
    // Connections that do not take their last message in time are cut by the stop below.
    closedFuture.wait_for(std::chrono::seconds(2));
    io_.stop();
    for (auto& context : pool_) {
        context->stop();
    }
    for (auto& thread : threads_) {
        thread.join();
    }
    threads_.clear();
    onAllClosed_ = nullptr;
    // No thread runs now: what was pending never fires, even if the server starts again.
    world_->timers().CancelAll();
    deadlines_->ReleaseTimer();
    running_ = false;
}

} // namespace server
