#pragma once

#include "realtime/DataObject.h"
#include "realtime/DeadlineQueue.h"
#include "realtime/Frame.h"
#include "realtime/Protocol.h"
#include "realtime/Stream.h"

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace realtime {

// One end of a protocol connection, whichever side it is on: messages read from the byte
// stream, frames written in batches with one write in flight, pings answered and sent, a silent
// peer noticed. The client's and the server's connections derive from it for their handshake
// and for what the other messages mean.
//
// Everything runs on the link's executor, which must be the one its stream's handlers run on
// and must run one handler at a time (a strand, or an io_context run by one thread); Send may
// be called from any thread.
class FramedLink : public std::enable_shared_from_this<FramedLink>, public DeadlineQueue::Waiter {
public:
    using Frame = std::shared_ptr<const std::vector<std::uint8_t>>;

    struct Settings {
        std::size_t maxFrameBytes = kDefaultMaxFrameBytes;
        // Bytes that may wait to be sent before the link reports SendQueueFull.
        std::size_t maxQueuedBytes = std::numeric_limits<std::size_t>::max();
        // A ready link from which nothing has arrived for this long reports Silent.
        std::chrono::milliseconds silenceTimeout{15000};
        // A ready link pings this often; zero: it only answers the peer's pings.
        std::chrono::milliseconds pingInterval{0};
        // Where the link waits for its next deadline, with the other links of its side; never
        // null.
        std::shared_ptr<DeadlineQueue> deadlines;
        // Where the link keeps count of the bytes its read buffer holds, so that its owner can
        // see what all of its links hold together; null: not counted.
        std::atomic<std::size_t>* bufferBytes = nullptr;
    };

    // Why a link cannot go on as it is. The side answers by closing it, at once (CloseNow) or
    // after telling the peer why (CloseAfter).
    enum class Fault {
        PeerClosed,    // detail: the error's text
        ReadFailed,    // detail: the error's text
        WriteFailed,   // detail: the error's text
        Malformed,     // detail: what is wrong with the bytes
        Silent,        // detail: the silence limit, "15000 ms"
        SendQueueFull, // detail: the limit, as a sentence
    };

    ~FramedLink() override = default;

    // One message as a frame, in a buffer of the shared FramePool; null when it would exceed
    // `maxFrameBytes`.
    static Frame MakeFrame(const DataObject& message, std::size_t maxFrameBytes);

    // Queues a frame once the link is ready; before and after that it is dropped. Frames sent
    // from one thread go out in the order sent, whichever thread runs the link.
    void Send(Frame frame);

protected:
    enum class State { Opening, Ready, Closing, Closed };
    using Clock = std::chrono::steady_clock;

    FramedLink(asio::any_io_executor executor, Settings settings);

    // A message other than the keep-alive of a ready link; false stops reading this batch.
    // messageBytes() tells how many bytes it took on the wire.
    virtual bool OnMessage(MessageType type, DataObject message) = 0;
    // Every message of one read has gone to OnMessage: a side that collects them hands them on
    // together here.
    virtual void OnReadDone() {}
    virtual void OnFault(Fault fault, const std::string& detail) = 0;
    // Called once, when the link has closed.
    virtual void OnClosed(const std::string& why) = 0;
    // Called when a deadline may have come, before the link's own are checked, for the side's.
    virtual void OnTick(Clock::time_point) {}
    // The earliest of the side's deadlines still ahead; none when it has none.
    virtual std::optional<Clock::time_point> NextSideDeadline() const { return std::nullopt; }
    // A side's deadline may have come earlier than the one the link waits for.
    void Reschedule();

    void SetStream(std::unique_ptr<Stream> stream) { stream_ = std::move(stream); }
    Stream& stream() { return *stream_; }
    // Starts reading and waiting for deadlines; the stream is connected.
    void Open();
    // The handshake is done: sends are taken and the keep-alive runs.
    void BecomeReady();
    void SetPingInterval(std::chrono::milliseconds interval);
    // Runs `action` on the link's executor after the frames and actions handed over before it,
    // from any thread (a close after the answers that precede it). The link holds `action`, so
    // the action must not hold the link.
    void RunInOrder(std::function<void()> action);
    // Queues a frame (or a message) to be written; a null frame is dropped. While closing, the
    // byte limit does not apply, so that the goodbye always goes out.
    void Enqueue(Frame frame);
    void Enqueue(const DataObject& message);
    // Sends `goodbye` after what is queued and closes; a peer that does not take it within a
    // second is cut off. Bytes still arriving are read and dropped.
    void CloseAfter(const DataObject& goodbye);
    void CloseNow(const std::string& why);
    // Stops reading after the current batch (the other side of the connection's work is
    // behind); ResumeReading goes on and counts the pause as heard from the peer.
    void PauseReading() { paused_ = true; }
    void ResumeReading();

    State state() const { return state_; }
    bool paused() const { return paused_; }
    // The wire bytes of the frame being delivered, its header included: what the message will
    // hold in memory grows with them, so queues of decoded messages are bounded by them.
    std::size_t messageBytes() const { return messageBytes_; }
    // When the first byte of the frame still incomplete arrived; none when no frame is in part
    // received, or while reading is paused (the frame cannot advance then).
    std::optional<Clock::time_point> partialFrameSince() const;
    const asio::any_io_executor& executor() const { return executor_; }
    const Settings& settings() const { return settings_; }

private:
    void ReadMore();
    void OnRead(std::error_code error, std::size_t count);
    bool Deliver(DataObject message);
    void AdaptReadRoom(std::size_t count);
    void ReleaseEmptyBuffer();
    void CountBufferBytes();
    void Hand(Frame frame, std::function<void()> action);
    void TakeHandedOver();
    void WriteMore();
    void OnWritten(std::error_code error);
    void OnDue(Clock::time_point due) override;
    void CheckDeadlines();
    std::optional<Clock::time_point> NextDeadline() const;

    asio::any_io_executor executor_;
    Settings settings_;
    std::unique_ptr<Stream> stream_;
    State state_ = State::Opening;
    FrameDecoder decoder_;
    // What the next read may take: small while the peer sends little, doubled while reads fill
    // it, so that a frame's buffer grows with the bytes that came and not with the length the
    // frame announced.
    std::size_t readRoom_;
    std::size_t countedBytes_ = 0;
    std::optional<Clock::time_point> partialFrameSince_;
    bool reading_ = false;
    bool paused_ = false;
    std::size_t messageBytes_ = 0;
    // What other threads hand over: frames to send and actions, in order; taken on the link's
    // executor in one go. Not through the executor one by one: a thread already inside the
    // link's strand would run its own at once, ahead of what another thread queued there.
    struct Handed {
        Frame frame;
        std::function<void()> action;
    };
    std::mutex handedMutex_;
    std::vector<Handed> handed_;
    bool takeScheduled_ = false;
    std::deque<Frame> writeQueue_;
    std::size_t writingCount_ = 0;
    std::size_t queuedBytes_ = 0;
    // The entry the link has in the deadline queue.
    std::optional<Clock::time_point> scheduledFor_;
    Clock::time_point lastReceived_;
    Clock::time_point lastPing_;
    Clock::time_point closingSince_;
};

// "250 ms": durations as log lines and messages show them.
std::string Millis(std::chrono::milliseconds value);

} // namespace realtime
