#include "realtime/ClientConnection.h"

#include "realtime/Protocol.h"
#include "realtime/TcpStream.h"
#include "realtime/TlsStream.h"

namespace realtime {
namespace {

std::shared_ptr<const std::vector<std::uint8_t>> MakeFrame(const DataObject& message) {
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    AppendFrame(message, *bytes);
    return bytes;
}

std::string Millis(std::chrono::milliseconds value) {
    return std::to_string(value.count()) + " ms";
}

} // namespace

ClientConnection::ClientConnection(asio::io_context& io, const ClientOptions& options,
                                   std::shared_ptr<IncomingQueue> queue, std::uint64_t generation)
    : io_(io), options_(options), queue_(std::move(queue)), generation_(generation), resolver_(io),
      connectTimer_(io), tickTimer_(io), decoder_(options.maxFrameBytes),
      pingInterval_(options.pingInterval) {}

void ClientConnection::Start(std::string host, std::uint16_t port) {
    asio::post(io_, [self = shared_from_this(), host = std::move(host), port] {
        if (self->options_.streamFactory) {
            self->stream_ = self->options_.streamFactory(self->io_.get_executor());
        } else if (UsesTls(self->options_.tls.mode, host)) {
            auto context = MakeClientTlsContext(self->options_.tls);
            if (!context) {
                self->Fail(context.error());
                return;
            }
            self->stream_ = std::make_unique<TlsStream>(self->io_.get_executor(), context.value());
        } else {
            self->stream_ = std::make_unique<TcpStream>(self->io_.get_executor());
        }
        self->connectTimer_.expires_after(self->options_.connectTimeout);
        self->connectTimer_.async_wait([self](std::error_code error) {
            if (!error && self->state_ != State::Ready && self->state_ != State::Closed) {
                self->Fail("Connection timed out after " + Millis(self->options_.connectTimeout));
            }
        });
        self->resolver_.async_resolve(
            host, std::to_string(port),
            [self](std::error_code error, asio::ip::tcp::resolver::results_type results) {
                self->OnResolved(error, std::move(results));
            });
    });
}

void ClientConnection::OnResolved(std::error_code error,
                                  asio::ip::tcp::resolver::results_type results) {
    if (state_ == State::Closed) {
        return;
    }
    if (error) {
        Fail("Cannot resolve the server address: " + error.message());
        return;
    }
    stream_->AsyncConnect(results, [self = shared_from_this()](std::error_code connectError) {
        self->OnConnected(connectError);
    });
}

void ClientConnection::OnConnected(std::error_code error) {
    if (state_ == State::Closed) {
        return;
    }
    if (error) {
        Fail(error.message());
        return;
    }
    state_ = State::Handshaking;
    lastReceived_ = lastPing_ = Clock::now();
    DataObject hello;
    hello.PutInt(key::type, static_cast<std::int32_t>(MessageType::Handshake));
    hello.PutInt(key::version, kProtocolVersion);
    hello.PutUtfString(key::clientName, options_.clientName);
    Enqueue(MakeFrame(hello));
    ReadMore();
}

void ClientConnection::ReadMore() {
    auto room = decoder_.Prepare(16 * 1024);
    stream_->AsyncReadSome(asio::buffer(room.data(), room.size()),
                           [self = shared_from_this()](std::error_code error, std::size_t count) {
                               self->OnRead(error, count);
                           });
}

void ClientConnection::OnRead(std::error_code error, std::size_t count) {
    if (state_ == State::Closed) {
        return;
    }
    if (error) {
        if (!serverReason_.empty()) {
            Fail("Disconnected by the server: " + serverReason_);
        } else if (error == asio::error::eof) {
            Fail("The server closed the connection");
        } else {
            Fail(error.message());
        }
        return;
    }
    decoder_.Commit(count);
    lastReceived_ = Clock::now();
    while (auto next = decoder_.NextMessage()) {
        if (!*next) {
            Fail("Malformed frame from the server: " + next->error().message);
            return;
        }
        if (!HandleMessage(std::move(next->value()))) {
            return;
        }
    }
    ReadMore();
}

// Handles what belongs to the connection itself and queues the rest; false once closed.
bool ClientConnection::HandleMessage(DataObject message) {
    const auto* typeValue = message.TryGet<std::int32_t>(key::type);
    if (!typeValue) {
        Fail("Malformed frame from the server: message without an int \"t\"");
        return false;
    }
    switch (static_cast<MessageType>(*typeValue)) {
    case MessageType::Pong:
        return true;
    case MessageType::Ping: {
        DataObject pong;
        pong.PutInt(key::type, static_cast<std::int32_t>(MessageType::Pong));
        if (const auto* stamp = message.Find(key::timestamp)) {
            pong.Put(key::timestamp, *stamp);
        }
        Enqueue(MakeFrame(pong));
        return true;
    }
    case MessageType::Disconnect:
        serverReason_ = message.GetOr(key::message, "no reason given");
        return true;
    case MessageType::HandshakeOk:
        if (state_ == State::Handshaking) {
            if (const auto ms = message.GetOr(key::silenceLimit, 0); ms > 0) {
                pingInterval_ = std::min(pingInterval_, std::chrono::milliseconds(ms / 3));
            }
            state_ = State::Ready;
            connectTimer_.cancel();
            queue_->Push({Incoming::Kind::Connected, generation_, {}, {}});
            Tick();
        }
        return true;
    case MessageType::Error:
        if (state_ == State::Handshaking) {
            Fail("Handshake refused: " + message.GetOr(key::message, "no reason given"));
            return false;
        }
        break;
    default:
        break;
    }
    if (state_ != State::Ready) {
        Fail("Malformed frame from the server: message before the handshake completed");
        return false;
    }
    queue_->Push({Incoming::Kind::Message, generation_, {}, std::move(message)});
    return true;
}

void ClientConnection::Send(Frame frame) {
    asio::post(io_, [self = shared_from_this(), frame = std::move(frame)]() mutable {
        if (self->state_ == State::Ready) {
            self->Enqueue(std::move(frame));
        }
    });
}

void ClientConnection::Enqueue(Frame frame) {
    writeQueue_.push_back(std::move(frame));
    if (writingCount_ == 0) {
        WriteMore();
    }
}

void ClientConnection::WriteMore() {
    if (writeQueue_.empty() || state_ == State::Closed) {
        return;
    }
    std::vector<asio::const_buffer> buffers;
    writingCount_ = std::min<std::size_t>(writeQueue_.size(), 64);
    buffers.reserve(writingCount_);
    for (std::size_t i = 0; i < writingCount_; ++i) {
        buffers.push_back(asio::buffer(*writeQueue_[i]));
    }
    stream_->AsyncWrite(
        std::move(buffers), [self = shared_from_this()](std::error_code error, std::size_t) {
            if (self->state_ == State::Closed) {
                return;
            }
            if (error) {
                self->Fail(error.message());
                return;
            }
            self->writeQueue_.erase(self->writeQueue_.begin(),
                                    self->writeQueue_.begin() +
                                        static_cast<std::ptrdiff_t>(self->writingCount_));
            self->writingCount_ = 0;
            self->WriteMore();
        });
}

void ClientConnection::Tick() {
    if (state_ != State::Ready) {
        return;
    }
    const auto now = Clock::now();
    if (now - lastReceived_ >= options_.silenceTimeout) {
        Fail("No data from the server for " + Millis(options_.silenceTimeout));
        return;
    }
    if (now - lastPing_ >= pingInterval_) {
        lastPing_ = now;
        DataObject ping;
        ping.PutInt(key::type, static_cast<std::int32_t>(MessageType::Ping));
        Enqueue(MakeFrame(ping));
    }
    auto period = std::max(std::chrono::milliseconds(1),
                           std::min(pingInterval_, options_.silenceTimeout) / 4);
    tickTimer_.expires_after(period);
    tickTimer_.async_wait([self = shared_from_this()](std::error_code error) {
        if (!error) {
            self->Tick();
        }
    });
}

void ClientConnection::Fail(std::string reason) {
    if (state_ == State::Closed) {
        return;
    }
    const bool wasReady = state_ == State::Ready;
    Shutdown();
    queue_->Push({wasReady ? Incoming::Kind::Lost : Incoming::Kind::ConnectFailed,
                  generation_,
                  std::move(reason),
                  {}});
}

void ClientConnection::Close() {
    asio::post(io_, [self = shared_from_this()] { self->Shutdown(); });
}

void ClientConnection::Shutdown() {
    if (state_ == State::Closed) {
        return;
    }
    state_ = State::Closed;
    resolver_.cancel();
    connectTimer_.cancel();
    tickTimer_.cancel();
    if (stream_) {
        stream_->Close();
    }
}

} // namespace realtime
