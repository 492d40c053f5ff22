#include "realtime/FramedLink.h"

namespace realtime {
namespace {

constexpr std::size_t kReadChunk = 16 * 1024;
// Frames written by one call: enough to empty a burst, few enough to keep memory flat.
constexpr std::size_t kMaxBatch = 64;
constexpr auto kGoodbyeDeadline = std::chrono::seconds(1);

DataObject Message(MessageType type) {
    DataObject message;
    message.PutInt(key::type, static_cast<std::int32_t>(type));
    return message;
}

} // namespace

std::string Millis(std::chrono::milliseconds value) {
    return std::to_string(value.count()) + " ms";
}

FramedLink::FramedLink(asio::any_io_executor executor, Settings settings)
    : executor_(std::move(executor)), settings_(settings), decoder_(settings.maxFrameBytes),
      timer_(executor_) {}

FramedLink::Frame FramedLink::MakeFrame(const DataObject& message, std::size_t maxFrameBytes) {
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    if (!AppendFrame(message, *bytes, maxFrameBytes)) {
        return nullptr;
    }
    return bytes;
}

void FramedLink::Open() {
    lastReceived_ = lastPing_ = Clock::now();
    ReadMore();
    Tick();
}

void FramedLink::BecomeReady() {
    if (state_ == State::Opening) {
        state_ = State::Ready;
    }
}

void FramedLink::SetPingInterval(std::chrono::milliseconds interval) {
    settings_.pingInterval = interval;
    settings_.tickPeriod =
        std::max(std::chrono::milliseconds(1), std::min(settings_.tickPeriod, interval / 4));
}

// ---- reading ----

void FramedLink::ReadMore() {
    if (state_ == State::Closed || paused_ || reading_) {
        return;
    }
    reading_ = true;
    auto room = decoder_.Prepare(kReadChunk);
    stream_->AsyncReadSome(asio::buffer(room.data(), room.size()),
                           [self = shared_from_this()](std::error_code error, std::size_t count) {
                               self->OnRead(error, count);
                           });
}

void FramedLink::OnRead(std::error_code error, std::size_t count) {
    reading_ = false;
    if (state_ == State::Closed) {
        return;
    }
    if (error) {
        OnFault(error == asio::error::eof ? Fault::PeerClosed : Fault::ReadFailed, error.message());
        return;
    }
    decoder_.Commit(count);
    lastReceived_ = Clock::now();
    while (state_ == State::Opening || state_ == State::Ready) {
        auto next = decoder_.NextMessage();
        if (!next) {
            break;
        }
        if (!*next) {
            OnFault(Fault::Malformed, next->error().message);
            break;
        }
        if (!Deliver(std::move(next->value()))) {
            break;
        }
    }
    ReadMore();
}

// The keep-alive of a ready link is answered here; everything else goes to the side.
bool FramedLink::Deliver(DataObject message) {
    const auto* type = message.TryGet<std::int32_t>(key::type);
    if (!type) {
        OnFault(Fault::Malformed, "message without an int \"t\"");
        return false;
    }
    const auto messageType = static_cast<MessageType>(*type);
    if (state_ == State::Ready && messageType == MessageType::Pong) {
        return true;
    }
    if (state_ == State::Ready && messageType == MessageType::Ping) {
        DataObject pong = Message(MessageType::Pong);
        if (const auto* stamp = message.Find(key::timestamp)) {
            pong.Put(key::timestamp, *stamp);
        }
        Enqueue(pong);
        return true;
    }
    return OnMessage(messageType, std::move(message));
}

void FramedLink::ResumeReading() {
    if (!paused_ || state_ == State::Closed) {
        return;
    }
    paused_ = false;
    lastReceived_ = Clock::now();
    ReadMore();
}

// ---- writing ----

void FramedLink::Send(Frame frame) {
    asio::dispatch(executor_, [self = shared_from_this(), frame = std::move(frame)]() mutable {
        if (self->state_ == State::Ready) {
            self->Enqueue(std::move(frame));
        }
    });
}

void FramedLink::Enqueue(const DataObject& message) {
    Enqueue(MakeFrame(message, settings_.maxFrameBytes));
}

void FramedLink::Enqueue(Frame frame) {
    if (!frame || state_ == State::Closed) {
        return;
    }
    if (state_ != State::Closing && queuedBytes_ + frame->size() > settings_.maxQueuedBytes) {
        OnFault(Fault::SendQueueFull, "more than " + std::to_string(settings_.maxQueuedBytes) +
                                          " bytes wait to be sent (the peer does not read)");
        return;
    }
    queuedBytes_ += frame->size();
    writeQueue_.push_back(std::move(frame));
    if (writingCount_ == 0) {
        WriteMore();
    }
}

void FramedLink::WriteMore() {
    if (state_ == State::Closed) {
        return;
    }
    if (writeQueue_.empty()) {
        if (state_ == State::Closing) {
            CloseNow("goodbye sent");
        }
        return;
    }
    writingCount_ = std::min(writeQueue_.size(), kMaxBatch);
    std::vector<asio::const_buffer> buffers;
    buffers.reserve(writingCount_);
    for (std::size_t i = 0; i < writingCount_; ++i) {
        buffers.push_back(asio::buffer(*writeQueue_[i]));
    }
    stream_->AsyncWrite(std::move(buffers),
                        [self = shared_from_this()](std::error_code error, std::size_t) {
                            self->OnWritten(error);
                        });
}

void FramedLink::OnWritten(std::error_code error) {
    if (state_ == State::Closed) {
        return;
    }
    if (error) {
        OnFault(Fault::WriteFailed, error.message());
        return;
    }
    for (std::size_t i = 0; i < writingCount_; ++i) {
        queuedBytes_ -= writeQueue_.front()->size();
        writeQueue_.pop_front();
    }
    writingCount_ = 0;
    WriteMore();
}

// ---- closing and deadlines ----

void FramedLink::CloseAfter(const DataObject& goodbye) {
    if (state_ == State::Closing || state_ == State::Closed) {
        return;
    }
    state_ = State::Closing;
    closingSince_ = Clock::now();
    Enqueue(goodbye);
    if (writingCount_ == 0) {
        WriteMore();
    }
}

void FramedLink::CloseNow(const std::string& why) {
    if (state_ == State::Closed) {
        return;
    }
    state_ = State::Closed;
    timer_.cancel();
    if (stream_) {
        stream_->Close();
    }
    OnClosed(why);
}

void FramedLink::Tick() {
    const auto now = Clock::now();
    OnTick(now);
    if (state_ == State::Ready && !paused_ && now - lastReceived_ >= settings_.silenceTimeout) {
        OnFault(Fault::Silent, Millis(settings_.silenceTimeout));
    }
    if (state_ == State::Ready && settings_.pingInterval.count() > 0 &&
        now - lastPing_ >= settings_.pingInterval) {
        lastPing_ = now;
        Enqueue(Message(MessageType::Ping));
    }
    if (state_ == State::Closing && now - closingSince_ >= kGoodbyeDeadline) {
        CloseNow("the peer did not take the last message");
    }
    if (state_ == State::Closed) {
        return;
    }
    timer_.expires_after(settings_.tickPeriod);
    timer_.async_wait([self = shared_from_this()](std::error_code error) {
        if (!error) {
            self->Tick();
        }
    });
}

} // namespace realtime
