#pragma once

#include "realtime/ClientOptions.h"
#include "realtime/FramedLink.h"
#include "realtime/IncomingQueue.h"

#include <asio.hpp>
#include <cstdint>
#include <memory>
#include <string>

namespace realtime {

// The client's side of one connection attempt: resolve, connect, handshake, then messages into
// the queue; the framed link does the reading, writing and keep-alive. Everything after
// construction runs on the network thread; the public calls only post there.
class ClientConnection final : public FramedLink {
public:
    ClientConnection(NetworkThread& network, const ClientOptions& options,
                     std::shared_ptr<IncomingQueue> queue, std::uint64_t generation);

    void Start(std::string host, std::uint16_t port);
    // Closes without reporting anything: the client has already told its listeners.
    void Close();

private:
    std::shared_ptr<ClientConnection> self();
    void OnResolved(std::error_code error, asio::ip::tcp::resolver::results_type results);
    void OnConnected(std::error_code error);
    bool OnMessage(MessageType type, DataObject message) override;
    void OnFault(Fault fault, const std::string& detail) override;
    void OnClosed(const std::string& why) override;

    asio::io_context& io_;
    // Without the network thread: a connection that outlives its client on that very thread
    // must not be the one to end it.
    ClientOptions options_;
    std::shared_ptr<IncomingQueue> queue_;
    std::uint64_t generation_;
    asio::ip::tcp::resolver resolver_;
    asio::steady_timer connectTimer_;
    bool handshakeDone_ = false;
    // Close() was asked for: the client already knows, so nothing is reported.
    bool quiet_ = false;
    std::string serverReason_;
};

} // namespace realtime
