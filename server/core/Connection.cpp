#include "server/core/Connection.h"

#include <iostream>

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

std::string Millis(std::chrono::milliseconds value) {
    return std::to_string(value.count()) + " ms";
}

constexpr std::size_t kMaxPendingMessages = 256;

} // namespace

Connection::Connection(std::unique_ptr<realtime::Stream> stream,
                       asio::strand<asio::any_io_executor> strand, const ServerConfig& config,
                       std::uint64_t id, std::string address, Callbacks callbacks)
    : stream_(std::move(stream)), strand_(std::move(strand)), config_(config), id_(id),
      address_(std::move(address)), callbacks_(std::move(callbacks)),
      decoder_(config.maxFrameBytes), timer_(strand_) {}

Connection::Frame Connection::MakeFrame(const DataObject& message, std::size_t maxFrameBytes) {
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    if (!realtime::AppendFrame(message, *bytes, maxFrameBytes)) {
        return nullptr;
    }
    return bytes;
}

void Connection::Start() {
    asio::dispatch(strand_, [self = shared_from_this()] {
        self->started_ = self->lastReceived_ = Clock::now();
        self->ReadMore();
        self->Tick();
    });
}

void Connection::Log(const std::string& line) const {
    const std::string text =
        "connection " + std::to_string(id_) + " from " + address_ + ": " + line;
    if (config_.log) {
        config_.log(text);
    } else {
        std::cerr << text << std::endl;
    }
}

void Connection::ReadMore() {
    if (state_ == State::Closed) {
        return;
    }
    auto room = decoder_.Prepare(16 * 1024);
    stream_->AsyncReadSome(
        asio::buffer(room.data(), room.size()),
        asio::bind_executor(strand_,
                            [self = shared_from_this()](std::error_code error, std::size_t count) {
                                self->OnRead(error, count);
                            }));
}

void Connection::OnRead(std::error_code error, std::size_t count) {
    if (state_ == State::Closed) {
        return;
    }
    if (error) {
        CloseNow(error == asio::error::eof ? "closed by the peer"
                                           : "read failed: " + error.message());
        return;
    }
    decoder_.Commit(count);
    lastReceived_ = Clock::now();
    while (state_ == State::Handshaking || state_ == State::Ready) {
        auto next = decoder_.NextMessage();
        if (!next) {
            break;
        }
        if (!*next) {
            Log("closing: " + next->error().message);
            Close(ErrorCode::MalformedMessage, next->error().message);
            break;
        }
        if (!HandleMessage(std::move(next->value()))) {
            break;
        }
    }
    if (pendingMessages_ >= kMaxPendingMessages) {
        paused_ = true;
        return;
    }
    ReadMore();
}

void Connection::MessageHandled() {
    asio::dispatch(strand_, [self = shared_from_this()] {
        --self->pendingMessages_;
        if (self->paused_ && self->pendingMessages_ <= kMaxPendingMessages / 2 &&
            self->state_ != State::Closed) {
            self->paused_ = false;
            self->lastReceived_ = Clock::now();
            self->ReadMore();
        }
    });
}

bool Connection::HandleMessage(DataObject message) {
    const auto* type = message.Find(key::type);
    const auto* typeValue = type ? type->TryGet<std::int32_t>() : nullptr;
    if (!typeValue) {
        Log("closing: message without an int \"t\"");
        Close(ErrorCode::MalformedMessage, "message without an int \"t\"");
        return false;
    }
    const auto messageType = static_cast<MessageType>(*typeValue);
    if (state_ == State::Handshaking) {
        if (messageType != MessageType::Handshake) {
            Log("closing: first message is not a handshake");
            SendError(ErrorCode::HandshakeRequired, "The first message must be a handshake");
            Close(ErrorCode::HandshakeRequired, "no handshake");
            return false;
        }
        const auto* version = message.Find(key::version);
        const auto* versionValue = version ? version->TryGet<std::int32_t>() : nullptr;
        if (!versionValue || *versionValue != realtime::kProtocolVersion) {
            const std::string text = "Protocol version " +
                                     (versionValue ? std::to_string(*versionValue) : "?") +
                                     " is not supported; this server speaks version " +
                                     std::to_string(realtime::kProtocolVersion);
            Log("closing: " + text);
            SendError(ErrorCode::BadProtocolVersion, text);
            Close(ErrorCode::BadProtocolVersion, text);
            return false;
        }
        state_ = State::Ready;
        DataObject ok = Message(MessageType::HandshakeOk);
        ok.PutInt(key::version, realtime::kProtocolVersion);
        ok.PutInt(key::maxFrame, static_cast<std::int32_t>(config_.maxFrameBytes));
        ok.PutInt(key::silenceLimit, static_cast<std::int32_t>(config_.silenceTimeout.count()));
        Enqueue(MakeFrame(ok, config_.maxFrameBytes));
        return true;
    }
    switch (messageType) {
    case MessageType::Ping: {
        DataObject pong = Message(MessageType::Pong);
        if (const auto* stamp = message.Find(key::timestamp)) {
            pong.Put(key::timestamp, *stamp);
        }
        Enqueue(MakeFrame(pong, config_.maxFrameBytes));
        return true;
    }
    case MessageType::Pong:
        return true;
    case MessageType::Handshake:
        SendError(ErrorCode::MalformedMessage, "Handshake already done");
        return true;
    default:
        ++pendingMessages_;
        callbacks_.onMessage(shared_from_this(), std::move(message));
        return true;
    }
}

void Connection::SendError(ErrorCode code, const std::string& text) {
    DataObject error = Message(MessageType::Error);
    error.PutInt(key::errorCode, static_cast<std::int32_t>(code));
    error.PutUtfString(key::message, text);
    Enqueue(MakeFrame(error, config_.maxFrameBytes));
}

void Connection::Send(Frame frame) {
    asio::dispatch(strand_, [self = shared_from_this(), frame = std::move(frame)]() mutable {
        if (self->state_ == State::Ready) {
            self->Enqueue(std::move(frame));
        }
    });
}

void Connection::Enqueue(Frame frame) {
    if (!frame || state_ == State::Closed) {
        return;
    }
    if (state_ != State::Closing && queuedBytes_ + frame->size() > config_.maxSendQueueBytes) {
        Log("closing: more than " + std::to_string(config_.maxSendQueueBytes) +
            " bytes wait to be sent (the peer does not read)");
        CloseNow("send queue full");
        return;
    }
    queuedBytes_ += frame->size();
    writeQueue_.push_back(std::move(frame));
    if (writingCount_ == 0) {
        WriteMore();
    }
}

void Connection::WriteMore() {
    if (state_ == State::Closed) {
        return;
    }
    if (writeQueue_.empty()) {
        if (state_ == State::Closing) {
            CloseNow("closed by the server");
        }
        return;
    }
    std::vector<asio::const_buffer> buffers;
    writingCount_ = std::min<std::size_t>(writeQueue_.size(), 64);
    buffers.reserve(writingCount_);
    for (std::size_t i = 0; i < writingCount_; ++i) {
        buffers.push_back(asio::buffer(*writeQueue_[i]));
    }
    stream_->AsyncWrite(std::move(buffers),
                        asio::bind_executor(strand_, [self = shared_from_this()](
                                                         std::error_code error, std::size_t) {
                            if (self->state_ == State::Closed) {
                                return;
                            }
                            if (error) {
                                self->CloseNow("write failed: " + error.message());
                                return;
                            }
                            for (std::size_t i = 0; i < self->writingCount_; ++i) {
                                self->queuedBytes_ -= self->writeQueue_.front()->size();
                                self->writeQueue_.pop_front();
                            }
                            self->writingCount_ = 0;
                            self->WriteMore();
                        }));
}

void Connection::Close(ErrorCode code, std::string reason) {
    asio::dispatch(strand_, [self = shared_from_this(), code, reason = std::move(reason)] {
        if (self->state_ == State::Closed || self->state_ == State::Closing) {
            return;
        }
        self->state_ = State::Closing;
        self->closingSince_ = Clock::now();
        DataObject bye = Message(MessageType::Disconnect);
        bye.PutInt(key::errorCode, static_cast<std::int32_t>(code));
        bye.PutUtfString(key::message, reason);
        self->Enqueue(MakeFrame(bye, self->config_.maxFrameBytes));
        if (self->writingCount_ == 0) {
            self->WriteMore();
        }
    });
}

void Connection::Tick() {
    if (state_ == State::Closed) {
        return;
    }
    const auto now = Clock::now();
    if (state_ == State::Handshaking && now - started_ >= config_.handshakeTimeout) {
        Log("closing: no handshake within " + Millis(config_.handshakeTimeout));
        CloseNow("handshake deadline");
        return;
    }
    if (state_ == State::Ready && !paused_ && now - lastReceived_ >= config_.silenceTimeout) {
        Log("closing: silent for " + Millis(config_.silenceTimeout));
        Close(ErrorCode::IdleTimeout,
              "No data from the client for " + Millis(config_.silenceTimeout));
    }
    if (state_ == State::Closing && now - closingSince_ >= std::chrono::seconds(1)) {
        CloseNow("the peer did not take the last message");
        return;
    }
    auto period = std::min(config_.handshakeTimeout, config_.silenceTimeout) / 4;
    period = std::clamp(period, std::chrono::milliseconds(1), std::chrono::milliseconds(250));
    timer_.expires_after(period);
    timer_.async_wait([self = shared_from_this()](std::error_code error) {
        if (!error) {
            self->Tick();
        }
    });
}

void Connection::CloseNow(const std::string& why) {
    if (state_ == State::Closed) {
        return;
    }
    state_ = State::Closed;
    timer_.cancel();
    stream_->Close();
    Log("closed (" + why + ")");
    callbacks_.onClosed(shared_from_this());
}

} // namespace server
