#pragma once

#include "realtime/DataObject.h"
#include "realtime/FramedLink.h"
#include "realtime/Protocol.h"
#include "realtime/Stream.h"
#include "server/core/ServerConfig.h"

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace server {

// The server's side of one client: the handshake, messages passed on to the logic, a bounded
// queue of frames out, and the deadlines of a client that is slow to say who it is (the
// handshake, the zone login) or to finish a frame; the framed link does the reading, writing
// and keep-alive. Runs on the executor of its stream (a strand); Send, MessagesHandled,
// Close and NoteLoggedIn may be called from any thread.
class Connection final : public realtime::FramedLink {
public:
    struct Callbacks {
        // The messages other than handshake and keep-alive of one read, in order; called on the
        // connection's executor.
        std::function<void(const std::shared_ptr<Connection>&, std::vector<realtime::DataObject>)>
            onMessages;
        // Called once, on the connection's executor, when the connection has closed.
        std::function<void(const std::shared_ptr<Connection>&)> onClosed;
        // Called once, from NoteAuthenticated, when the connection has proved a name.
        std::function<void(const std::shared_ptr<Connection>&)> onAuthenticated;
    };

    // `executor` is the one the stream's handlers run on; the deadlines wait in `deadlines`
    // with every connection's. The read buffer's bytes are counted in `bufferBytes` when
    // given, the wire bytes of the messages waiting for the logic in `pendingBytes`.
    Connection(std::unique_ptr<realtime::Stream> stream, asio::any_io_executor executor,
               std::shared_ptr<realtime::DeadlineQueue> deadlines, const ServerConfig& config,
               std::uint64_t id, std::string address, Callbacks callbacks,
               std::atomic<std::size_t>* bufferBytes = nullptr,
               std::atomic<std::size_t>* pendingBytes = nullptr);

    // How finely the connections' deadlines are kept: a quarter of the shortest, at most 250 ms.
    static std::chrono::milliseconds DeadlineStep(const ServerConfig& config);

    void Start();
    // The logic has handled the `count` oldest messages passed on by onMessages (the logic
    // takes them in order). Reading pauses while too many wait, or too many bytes of them (a
    // message of dense values holds many times its wire size), so a client that sends faster
    // than the game logic runs cannot fill memory.
    void MessagesHandled(std::size_t count);
    // Tells the peer why (a Disconnect message) and closes once that is written, or at once
    // when the peer cannot be told.
    void Close(realtime::ErrorCode code, std::string reason);

    std::uint64_t id() const { return id_; }
    // The peer's IP address (no port): connection caps count by it.
    const std::string& address() const { return address_; }

    // The connection has logged into a zone: the login deadline is met.
    void NoteLoggedIn() { loggedIn_ = true; }
    // The connection has proved a name with an account's credentials; on the thread that keeps
    // the server's counts (the logic strand), which hears it through onAuthenticated.
    void NoteAuthenticated();
    bool authenticated() const { return authenticated_; }

private:
    std::shared_ptr<Connection> self();
    bool OnMessage(realtime::MessageType type, realtime::DataObject message) override;
    void OnReadDone() override;
    void HandOnBatch();
    bool Handshake(realtime::MessageType type, const realtime::DataObject& message);
    void OnFault(Fault fault, const std::string& detail) override;
    void OnClosed(const std::string& why) override;
    void OnTick(Clock::time_point now) override;
    std::optional<Clock::time_point> NextSideDeadline() const override;
    void CloseWith(realtime::ErrorCode code, const std::string& reason);
    void SendError(realtime::ErrorCode code, const std::string& message);
    void Log(const std::string& line) const;

    const ServerConfig& config_;
    std::uint64_t id_;
    std::string address_;
    Callbacks callbacks_;
    void CountPending(std::size_t bytes, bool added);

    // The messages of the read under way, not yet handed on.
    std::vector<realtime::DataObject> batch_;
    // The wire bytes of each message waiting for the logic, oldest first.
    std::deque<std::size_t> pendingMessages_;
    std::size_t pendingBytes_ = 0;
    std::atomic<std::size_t>* pendingBytesTotal_;
    Clock::time_point started_;
    Clock::time_point handshakeDone_;
    std::atomic<bool> loggedIn_{false};
    std::atomic<bool> authenticated_{false};
};

} // namespace server
