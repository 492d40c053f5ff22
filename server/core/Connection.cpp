/*
 * Runs one client connection on top of the framed link, from the handshake to the close. The first
 * message must be a handshake of the right version; later messages are gathered into a batch
 * during a read and handed to the logic through a callback when the read is done. The logic must
 * report back through MessagesHandled, because only that lowers the pending counts that pause
 * reading. OnTick closes connections that miss the handshake, frame or login deadline, and every
 * close ends in OnClosed, which tells the logic last.
 */
#include "server/core/Connection.h"

#include <algorithm>
#include <utility>

namespace server {
namespace {

namespace key = realtime::key;
using realtime::DataObject;
using realtime::ErrorCode;
using realtime::MessageType;

DataObject Message(MessageType type) {
    DataObject message;
    message.PutInt(key::type, static_cast<std::int32_t>(type));
    return message;
}

// Waiting messages, by count and by wire bytes; reading resumes below half of both. Small
// messages meet the count first; dense ones (up to a frame's whole value limit each) the bytes.
constexpr std::size_t kMaxPendingMessages = 256;
constexpr std::size_t kMaxPendingBytes = 256 * 1024;

realtime::FramedLink::Settings LinkSettings(const ServerConfig& config,
                                            std::shared_ptr<realtime::DeadlineQueue> deadlines,
                                            std::atomic<std::size_t>* bufferBytes) {
    realtime::FramedLink::Settings settings;
    settings.maxFrameBytes = config.maxFrameBytes;
    settings.maxQueuedBytes = config.maxSendQueueBytes;
    settings.silenceTimeout = config.silenceTimeout;
    settings.deadlines = std::move(deadlines);
    settings.bufferBytes = bufferBytes;
    return settings;
}

} // namespace

// A quarter of the shortest timeout, held between 1 and 250 ms. A shortest timeout of 400 ms gives
// 100 ms, one of 10 s would give 2500 and is cut to 250, and one of 2 ms divides to 0 and is
// raised to 1.
std::chrono::milliseconds Connection::DeadlineStep(const ServerConfig& config) {
    const auto shortest = std::min(
        {config.handshakeTimeout, config.silenceTimeout, config.frameTimeout, config.loginTimeout});
    return std::clamp(shortest / 4, std::chrono::milliseconds(1), std::chrono::milliseconds(250));
}

Connection::Connection(std::unique_ptr<realtime::Stream> stream, asio::any_io_executor executor,
                       std::shared_ptr<realtime::DeadlineQueue> deadlines,
                       const ServerConfig& config, std::uint64_t id, std::string address,
                       Callbacks callbacks, std::atomic<std::size_t>* bufferBytes,
                       std::atomic<std::size_t>* pendingBytes)
    : FramedLink(std::move(executor), LinkSettings(config, std::move(deadlines), bufferBytes)),
      config_(config), id_(id), address_(std::move(address)), callbacks_(std::move(callbacks)),
      pendingBytesTotal_(pendingBytes) {
    SetStream(std::move(stream));
}

std::shared_ptr<Connection> Connection::self() {
    return std::static_pointer_cast<Connection>(shared_from_this());
}

// Kept apart from the constructor because self() works only once a shared_ptr owns the object. The
// start time is set before the link opens, since the handshake deadline is counted from it.
void Connection::Start() {
    asio::dispatch(executor(), [self = self()] {
        self->started_ = Clock::now();
        self->Open();
    });
}

void Connection::Log(const std::string& line) const {
    config_.log("connection " + std::to_string(id_) + " from " + address_ + ": " + line);
}

// Messages are released oldest first, in the order they were handed over. The count must not
// exceed the messages still pending, as front() on an empty queue is undefined.
void Connection::MessagesHandled(std::size_t count) {
    asio::dispatch(executor(), [self = self(), count] {
        for (std::size_t i = 0; i < count; ++i) {
            self->CountPending(self->pendingMessages_.front(), false);
            self->pendingMessages_.pop_front();
        }
        // Reading that paused at 256 messages resumes at 128, provided that no more than 128 KiB
        // are pending as well. The gap keeps the link from pausing and resuming again at every
        // message.
        if (self->paused() && self->pendingMessages_.size() <= kMaxPendingMessages / 2 &&
            self->pendingBytes_ <= kMaxPendingBytes / 2) {
            self->ResumeReading();
        }
    });
}

// Keeps this connection's sum and the optional outside total in step, so each size added must
// later be taken off unchanged. Relaxed order is enough for a tally that guards no other data.
void Connection::CountPending(std::size_t bytes, bool added) {
    pendingBytes_ = added ? pendingBytes_ + bytes : pendingBytes_ - bytes;
    if (pendingBytesTotal_) {
        if (added) {
            pendingBytesTotal_->fetch_add(bytes, std::memory_order_relaxed);
        } else {
            pendingBytesTotal_->fetch_sub(bytes, std::memory_order_relaxed);
        }
    }
}

// Returns false only when the handshake failed and the connection is being closed.
bool Connection::OnMessage(MessageType type, DataObject message) {
    if (state() == State::Opening) {
        return Handshake(type, message);
    }
    if (type == MessageType::Handshake) {
        SendError(ErrorCode::MalformedMessage, "Handshake already done");
        return true;
    }
    // The size is kept here because the message itself moves on to the logic, and the same number
    // is needed when it is reported as handled.
    pendingMessages_.push_back(messageBytes());
    CountPending(messageBytes(), true);
    // The message that reaches a limit is still accepted: pausing affects later reads, not this
    // one.
    if (pendingMessages_.size() >= kMaxPendingMessages || pendingBytes_ >= kMaxPendingBytes) {
        PauseReading();
    }
    batch_.push_back(std::move(message));
    return true;
}

void Connection::OnReadDone() {
    HandOnBatch();
}

// One hand-over per read: the logic takes the whole batch in one turn.
void Connection::HandOnBatch() {
    if (!batch_.empty()) {
        // The exchange leaves an empty batch behind, ready for the next read.
        callbacks_.onMessages(self(), std::exchange(batch_, {}));
    }
}

bool Connection::Handshake(MessageType type, const DataObject& message) {
    if (type != MessageType::Handshake) {
        Log("closing: first message is not a handshake");
        SendError(ErrorCode::HandshakeRequired, "The first message must be a handshake");
        CloseWith(ErrorCode::HandshakeRequired, "no handshake");
        return false;
    }
    const auto* version = message.TryGet<std::int32_t>(key::version);
    // A missing version, or one of another type, is refused like a wrong one and shown as a
    // question mark.
    if (!version || *version != realtime::kProtocolVersion) {
        const std::string text = "Protocol version " + (version ? std::to_string(*version) : "?") +
                                 " is not supported; this server speaks version " +
                                 std::to_string(realtime::kProtocolVersion);
        Log("closing: " + text);
        SendError(ErrorCode::BadProtocolVersion, text);
        CloseWith(ErrorCode::BadProtocolVersion, text);
        return false;
    }
    // Set before the link becomes ready, because from then on OnTick counts the login deadline
    // from this time.
    handshakeDone_ = Clock::now();
    BecomeReady();
    DataObject ok = Message(MessageType::HandshakeOk);
    ok.PutInt(key::version, realtime::kProtocolVersion);
    ok.PutInt(key::maxFrame, static_cast<std::int32_t>(config_.maxFrameBytes));
    ok.PutInt(key::silenceLimit, static_cast<std::int32_t>(config_.silenceTimeout.count()));
    // Without a web side both keys are left out of the answer.
    if (config_.webSide) {
        ok.PutInt(key::webPort, config_.webSide->port);
        ok.PutBool(key::webHttps, config_.webSide->https);
    }
    Enqueue(ok);
    return true;
}

// A peer that is gone, a failed read or write and a full send queue end the link at once, with no
// farewell message. Malformed data and silence leave a link that can still carry one, so there the
// client is told why.
void Connection::OnFault(Fault fault, const std::string& detail) {
    switch (fault) {
    case Fault::PeerClosed:
        CloseNow("closed by the peer");
        return;
    case Fault::ReadFailed:
        CloseNow("read failed: " + detail);
        return;
    case Fault::WriteFailed:
        CloseNow("write failed: " + detail);
        return;
    case Fault::Malformed:
        Log("closing: " + detail);
        CloseWith(ErrorCode::MalformedMessage, detail);
        return;
    case Fault::Silent:
        Log("closing: silent for " + detail);
        CloseWith(ErrorCode::IdleTimeout, "No data from the client for " + detail);
        return;
    case Fault::SendQueueFull:
        Log("closing: " + detail);
        CloseNow("send queue full");
        return;
    }
}

void Connection::OnTick(Clock::time_point now) {
    if (state() == State::Opening && now - started_ >= config_.handshakeTimeout) {
        Log("closing: no handshake within " + realtime::Millis(config_.handshakeTimeout));
        CloseNow("handshake deadline");
        return;
    }
    // Past this point the link is ready; one that is already closing has no more deadlines here.
    if (state() != State::Ready) {
        return;
    }
    // Bytes that keep coming do not keep a frame open: each one must be complete in time.
    if (auto since = partialFrameSince(); since && now - *since >= config_.frameTimeout) {
        const std::string limit = realtime::Millis(config_.frameTimeout);
        Log("closing: a frame was not complete within " + limit);
        CloseWith(ErrorCode::IdleTimeout, "A frame was not complete within " + limit);
        return;
    }
    if (!loggedIn_ && now - handshakeDone_ >= config_.loginTimeout) {
        const std::string limit = realtime::Millis(config_.loginTimeout);
        Log("closing: no login within " + limit + " of the handshake");
        CloseWith(ErrorCode::NotLoggedIn, "No login within " + limit);
    }
}

// Gives the earliest time at which OnTick would close the connection, so a deadline added there
// belongs here too. With a frame begun at 5 s and a limit of 10 s, and a login due at 32 s, the
// answer is 15 s. Once logged in with no frame half read, there is none.
std::optional<Connection::Clock::time_point> Connection::NextSideDeadline() const {
    if (state() == State::Opening) {
        return started_ + config_.handshakeTimeout;
    }
    if (state() != State::Ready) {
        return std::nullopt;
    }
    std::optional<Clock::time_point> next;
    if (auto since = partialFrameSince()) {
        next = *since + config_.frameTimeout;
    }
    if (!loggedIn_) {
        const auto login = handshakeDone_ + config_.loginTimeout;
        next = next ? std::min(*next, login) : login;
    }
    return next;
}

void Connection::NoteAuthenticated() {
    loggedIn_ = true;
    // The exchange lets the callback run once, however often this is called. This callback may be
    // left unset, while the ones for messages and for the close are called without a test.
    if (!authenticated_.exchange(true) && callbacks_.onAuthenticated) {
        callbacks_.onAuthenticated(self());
    }
}

void Connection::SendError(ErrorCode code, const std::string& text) {
    DataObject error = Message(MessageType::Error);
    error.PutInt(key::errorCode, static_cast<std::int32_t>(code));
    error.PutUtfString(key::message, text);
    Enqueue(error);
}

void Connection::Close(ErrorCode code, std::string reason) {
    // The link keeps the action and runs it while it lives; owning the link from inside would
    // keep a connection whose executor stopped first alive for ever.
    RunInOrder([this, code, reason = std::move(reason)] { CloseWith(code, reason); });
}

// The farewell carries the code and the reason, and is passed to the link as the message to close
// after.
void Connection::CloseWith(ErrorCode code, const std::string& reason) {
    DataObject bye = Message(MessageType::Disconnect);
    bye.PutInt(key::errorCode, static_cast<std::int32_t>(code));
    bye.PutUtfString(key::message, reason);
    CloseAfter(bye);
}

void Connection::OnClosed(const std::string& why) {
    Log("closed (" + why + ")");
    // What was read before the close is the logic's before the close is.
    HandOnBatch();
    callbacks_.onClosed(self());
}

} // namespace server
