#include "server/core/Server.h"

#include "realtime/TcpStream.h"
#include "realtime/TlsStream.h"
#include "server/core/Connection.h"
#include "server/core/SelfSignedCertificate.h"
#include "server/core/World.h"

#include <future>
#include <iostream>

namespace server {

Server::Server(ServerConfig config)
    : config_(std::move(config)), logic_(asio::make_strand(io_)), acceptor_(logic_),
      world_(std::make_unique<World>(config_, logic_)) {}

Server::~Server() {
    Stop();
    // Pending handlers hold connections, which hold references into the configuration.
    world_.reset();
}

void Server::Log(const std::string& line) const {
    if (config_.log) {
        config_.log(line);
    } else {
        std::cerr << line << std::endl;
    }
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
    running_ = true;
    io_.restart();
    asio::post(logic_, [this] { Accept(); });
    for (int i = 0; i < config_.ioThreads; ++i) {
        threads_.emplace_back([this] { io_.run(); });
    }
    return port_;
}

std::optional<std::string> Server::PrepareTls() {
    tls_.reset();
    if (!realtime::UsesTls(config_.tls.mode, config_.host)) {
        return std::nullopt;
    }
    auto certificate = config_.tls.certificateFile;
    auto key = config_.tls.keyFile;
    if (certificate.empty() != key.empty()) {
        return std::string("TLS needs both a certificate and a key file");
    }
    if (certificate.empty()) {
        if (config_.dataDir.empty()) {
            return std::string("TLS needs a certificate and a key, or a data folder for a "
                               "generated pair");
        }
        certificate = config_.dataDir / "tls" / "server.crt";
        key = config_.dataDir / "tls" / "server.key";
        if (!std::filesystem::exists(certificate) || !std::filesystem::exists(key)) {
            std::vector<std::string> hosts = {"localhost", "127.0.0.1", "::1"};
            if (config_.host != "0.0.0.0" && config_.host != "::" &&
                !realtime::IsLoopbackHost(config_.host)) {
                hosts.insert(hosts.begin(), config_.host);
            }
            if (auto failed = GenerateSelfSignedCertificate(certificate, key, hosts)) {
                return "cannot make a development certificate: " + *failed;
            }
            Log("made a self-signed development certificate " + certificate.string() +
                "; clients must be told to trust it");
        }
    }
    auto context = realtime::MakeServerTlsContext(certificate, key);
    if (!context) {
        return context.error();
    }
    tls_ = context.value();
    return std::nullopt;
}

void Server::Accept() {
    acceptor_.async_accept(
        asio::make_strand(io_),
        asio::bind_executor(logic_, [this](std::error_code error, asio::ip::tcp::socket socket) {
            OnAccepted(error, std::move(socket));
        }));
}

void Server::OnAccepted(std::error_code error, asio::ip::tcp::socket socket) {
    if (stopping_ || !acceptor_.is_open()) {
        return;
    }
    if (error) {
        Log("accept failed: " + error.message());
        Accept();
        return;
    }
    std::error_code endpointError;
    const auto remote = socket.remote_endpoint(endpointError);
    const std::string address = endpointError ? "unknown" : remote.address().to_string();
    if (connections_ >= config_.maxConnections) {
        Log("refusing a connection from " + address + ": " + std::to_string(connections_) +
            " connections are open, the most allowed");
        socket.close(endpointError);
        Accept();
        return;
    }
    if (perAddress_[address] >= config_.maxConnectionsPerAddress) {
        Log("refusing a connection from " + address + ": it already has " +
            std::to_string(perAddress_[address]) + " connections, the most allowed per address");
        socket.close(endpointError);
        Accept();
        return;
    }
    ++connections_;
    ++perAddress_[address];
    // The connection runs where its socket's handlers do: the strand it was accepted on.
    auto executor = socket.get_executor();
    Connection::Callbacks callbacks{
        [this](const std::shared_ptr<Connection>& connection, realtime::DataObject message) {
            asio::post(logic_, [this, connection, message = std::move(message)] {
                world_->OnMessage(connection, message);
                connection->MessageHandled();
            });
        },
        [this](const std::shared_ptr<Connection>& connection) {
            asio::post(logic_, [this, connection] { OnClosed(connection); });
        }};
    auto connection = std::make_shared<Connection>(
        tls_ ? std::unique_ptr<realtime::Stream>(
                   std::make_unique<realtime::TlsStream>(std::move(socket), tls_))
             : std::make_unique<realtime::TcpStream>(std::move(socket)),
        std::move(executor), config_, nextConnectionId_++, address, std::move(callbacks));
    world_->OnConnected(connection);
    connection->Start();
    Accept();
}

void Server::OnClosed(const std::shared_ptr<Connection>& connection) {
    world_->OnClosed(connection);
    --connections_;
    if (--perAddress_[connection->address()] == 0) {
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
    for (auto& thread : threads_) {
        thread.join();
    }
    threads_.clear();
    onAllClosed_ = nullptr;
    // No thread runs now: what was pending never fires, even if the server starts again.
    world_->timers().CancelAll();
    running_ = false;
}

} // namespace server
