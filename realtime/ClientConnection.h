#pragma once

#include "realtime/ClientOptions.h"
#include "realtime/Frame.h"
#include "realtime/IncomingQueue.h"
#include "realtime/Stream.h"

#include <asio.hpp>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace realtime {

// The network side of one connection attempt of a Client: resolve, connect, handshake, read
// frames into the queue, write queued frames one batch at a time, keep-alive. Everything after
// construction runs on the network thread; the public calls only post there.
class ClientConnection : public std::enable_shared_from_this<ClientConnection> {
public:
    using Frame = std::shared_ptr<const std::vector<std::uint8_t>>;

    ClientConnection(asio::io_context& io, const ClientOptions& options,
                     std::shared_ptr<IncomingQueue> queue, std::uint64_t generation);

    void Start(std::string host, std::uint16_t port);
    void Send(Frame frame);
    // Closes without reporting anything: the client has already told its listeners.
    void Close();

private:
    enum class State { Connecting, Handshaking, Ready, Closed };
    using Clock = std::chrono::steady_clock;

    void OnResolved(std::error_code error, asio::ip::tcp::resolver::results_type results);
    void OnConnected(std::error_code error);
    void ReadMore();
    void OnRead(std::error_code error, std::size_t count);
    bool HandleMessage(DataObject message);
    void Enqueue(Frame frame);
    void WriteMore();
    void Tick();
    void Fail(std::string reason);
    void Shutdown();

    asio::io_context& io_;
    ClientOptions options_;
    std::shared_ptr<IncomingQueue> queue_;
    std::uint64_t generation_;
    State state_ = State::Connecting;
    asio::ip::tcp::resolver resolver_;
    std::unique_ptr<Stream> stream_;
    asio::steady_timer connectTimer_;
    asio::steady_timer tickTimer_;
    FrameDecoder decoder_;
    std::deque<Frame> writeQueue_;
    std::size_t writingCount_ = 0;
    Clock::time_point lastReceived_;
    Clock::time_point lastPing_;
    std::chrono::milliseconds pingInterval_;
    std::string serverReason_;
};

} // namespace realtime
