#pragma once

#include "realtime/DataObject.h"
#include "realtime/Frame.h"
#include "realtime/Protocol.h"
#include "realtime/Stream.h"
#include "server/core/ServerConfig.h"

#include <asio.hpp>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace server {

// The network side of one client: handshake, frames in, a bounded queue of frames out,
// keep-alive. Runs on its own strand; Send and Close may be called from any thread.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    using Frame = std::shared_ptr<const std::vector<std::uint8_t>>;
    struct Callbacks {
        // A message other than handshake and keep-alive; called on the connection's strand.
        std::function<void(const std::shared_ptr<Connection>&, realtime::DataObject)> onMessage;
        // Called once, on the connection's strand, when the connection has closed.
        std::function<void(const std::shared_ptr<Connection>&)> onClosed;
    };

    Connection(std::unique_ptr<realtime::Stream> stream, asio::strand<asio::any_io_executor> strand,
               const ServerConfig& config, std::uint64_t id, std::string address,
               Callbacks callbacks);

    void Start();
    void Send(Frame frame);
    // The logic strand has handled one message passed on by onMessage. Reading pauses while too
    // many wait, so a client that sends faster than the game logic runs cannot fill memory.
    void MessageHandled();
    // Tells the peer why (a Disconnect message) and closes once that is written, or at once
    // when the peer cannot be told.
    void Close(realtime::ErrorCode code, std::string reason);

    std::uint64_t id() const { return id_; }
    // The peer's IP address (no port): connection caps count by it.
    const std::string& address() const { return address_; }

    static Frame MakeFrame(const realtime::DataObject& message, std::size_t maxFrameBytes);

private:
    enum class State { Handshaking, Ready, Closing, Closed };
    using Clock = std::chrono::steady_clock;

    void ReadMore();
    void OnRead(std::error_code error, std::size_t count);
    bool HandleMessage(realtime::DataObject message);
    void Enqueue(Frame frame);
    void WriteMore();
    void Tick();
    void CloseNow(const std::string& why);
    void SendError(realtime::ErrorCode code, const std::string& message);
    void Log(const std::string& line) const;

    std::unique_ptr<realtime::Stream> stream_;
    asio::strand<asio::any_io_executor> strand_;
    const ServerConfig& config_;
    std::uint64_t id_;
    std::string address_;
    Callbacks callbacks_;
    State state_ = State::Handshaking;
    realtime::FrameDecoder decoder_;
    std::deque<Frame> writeQueue_;
    std::size_t writingCount_ = 0;
    std::size_t queuedBytes_ = 0;
    bool paused_ = false;
    std::size_t pendingMessages_ = 0;
    asio::steady_timer timer_;
    Clock::time_point started_;
    Clock::time_point lastReceived_;
    Clock::time_point closingSince_;
};

} // namespace server
