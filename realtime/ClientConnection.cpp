/*
 * Carries one connection attempt from name lookup through connect and handshake to a flow of
 * queued messages. Start posts the work to the io_context, whose handlers then run OnResolved and
 * OnConnected; the hello sent there is answered in OnMessage, which queues a Connected entry and
 * then the messages that follow. The flag handshakeDone_ splits the two phases: it decides which
 * messages are accepted, whether the timer may still end the attempt, and whether OnClosed reports
 * ConnectFailed or Lost.
 */
#include "realtime/ClientConnection.h"

#include "realtime/NetworkThread.h"
#include "realtime/TcpStream.h"
#include "realtime/TlsStream.h"

namespace realtime {
namespace {

// The deadline queue comes from the network thread and is shared with it; the limits are plain
// copies of the client's options.
FramedLink::Settings LinkSettings(const ClientOptions& options,
                                  std::shared_ptr<DeadlineQueue> deadlines) {
    FramedLink::Settings settings;
    settings.maxFrameBytes = options.maxFrameBytes;
    settings.silenceTimeout = options.silenceTimeout;
    settings.pingInterval = options.pingInterval;
    settings.deadlines = std::move(deadlines);
    return settings;
}

} // namespace

ClientConnection::ClientConnection(NetworkThread& network, const ClientOptions& options,
                                   std::shared_ptr<IncomingQueue> queue, std::uint64_t generation)
    : FramedLink(network.context().get_executor(), LinkSettings(options, network.deadlines())),
      io_(network.context()), options_(options), queue_(std::move(queue)), generation_(generation),
      resolver_(network.context()), connectTimer_(network.context()) {
    // The initializers have already taken the context and deadlines from the network parameter, so
    // nothing here reads options_.network later.
    options_.network.reset();
}

// Needs a shared_ptr owner to exist already, so it cannot be called from the constructor. Handlers
// capture the result to keep the connection alive until they have run.
std::shared_ptr<ClientConnection> ClientConnection::self() {
    return std::static_pointer_cast<ClientConnection>(shared_from_this());
}

void ClientConnection::Start(std::string host, std::uint16_t port) {
    asio::post(io_, [self = self(), host = std::move(host), port] {
        // A stream factory wins over the TLS settings, which are then not consulted.
        if (self->options_.streamFactory) {
            self->SetStream(self->options_.streamFactory(self->io_.get_executor()));
        } else if (UsesTls(self->options_.tls.mode, host)) {
            auto context = MakeClientTlsContext(self->options_.tls);
            if (!context) {
                // Ends the attempt before the timer and the lookup are started.
                self->CloseNow(context.error());
                return;
            }
            self->SetStream(std::make_unique<TlsStream>(self->io_.get_executor(), context.value()));
        } else {
            self->SetStream(std::make_unique<TcpStream>(self->io_.get_executor()));
        }
        // One limit covers lookup, connect and handshake together, because success cancels the
        // timer only when HandshakeOk arrives.
        self->connectTimer_.expires_after(self->options_.connectTimeout);
        self->connectTimer_.async_wait([self](std::error_code error) {
            // Cancelling cannot recall an expiry that is already queued to run, so the flag is
            // checked as well as the error.
            if (!error && !self->handshakeDone_) {
                self->CloseNow("Connection timed out after " +
                               Millis(self->options_.connectTimeout));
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
    // The connection may have closed, by timeout for example, while the lookup was under way; a
    // late result must not start a connect.
    if (state() == State::Closed) {
        return;
    }
    if (error) {
        CloseNow("Cannot resolve the server address: " + error.message());
        return;
    }
    stream().AsyncConnect(results, [self = self()](std::error_code connectError) {
        self->OnConnected(connectError);
    });
}

void ClientConnection::OnConnected(std::error_code error) {
    if (state() == State::Closed) {
        return;
    }
    if (error) {
        CloseNow(error.message());
        return;
    }
    DataObject hello;
    hello.PutInt(key::type, static_cast<std::int32_t>(MessageType::Handshake));
    hello.PutInt(key::version, kProtocolVersion);
    hello.PutUtfString(key::clientName, options_.clientName);
    Enqueue(hello);
    Open();
}

// Handles what belongs to the connection itself and queues the rest; false once closed.
bool ClientConnection::OnMessage(MessageType type, DataObject message) {
    switch (type) {
    case MessageType::Disconnect:
        // Only remembers the reason and keeps reading. OnFault uses it when the stream ends, so
        // "kicked" becomes "Disconnected by the server: kicked".
        serverReason_ = message.GetOr(key::message, "no reason given");
        return true;
    case MessageType::HandshakeOk:
        if (!handshakeDone_) {
            // Pings at least three times per silence limit: a limit of 30000 ms caps the interval
            // at 10000 ms, while a configured 5000 ms stays. A missing or zero limit changes
            // nothing.
            if (const auto ms = message.GetOr(key::silenceLimit, 0); ms > 0) {
                SetPingInterval(
                    std::min(settings().pingInterval, std::chrono::milliseconds(ms / 3)));
            }
            handshakeDone_ = true;
            BecomeReady();
            connectTimer_.cancel();
            queue_->Push({Incoming::Kind::Connected, generation_, {}, std::move(message)});
        }
        return true;
    case MessageType::Error:
        // Before the handshake an Error is a refusal and ends the attempt; afterwards it is queued
        // like other messages.
        if (!handshakeDone_) {
            CloseNow("Handshake refused: " + message.GetOr(key::message, "no reason given"));
            return false;
        }
        break;
    default:
        break;
    }
    if (!handshakeDone_) {
        CloseNow("Malformed frame from the server: message before the handshake completed");
        return false;
    }
    queue_->Push({Incoming::Kind::Message, generation_, {}, std::move(message)});
    return true;
}

void ClientConnection::OnFault(Fault fault, const std::string& detail) {
    switch (fault) {
    case Fault::PeerClosed:
    case Fault::ReadFailed:
        // A reason the server sent earlier explains the end better than the read error, so it
        // takes precedence.
        if (!serverReason_.empty()) {
            CloseNow("Disconnected by the server: " + serverReason_);
        } else {
            CloseNow(fault == Fault::PeerClosed ? "The server closed the connection" : detail);
        }
        return;
    case Fault::Malformed:
        CloseNow("Malformed frame from the server: " + detail);
        return;
    case Fault::Silent:
        CloseNow("No data from the server for " + detail);
        return;
    case Fault::WriteFailed:
    case Fault::SendQueueFull:
        CloseNow(detail);
        return;
    }
}

void ClientConnection::OnClosed(const std::string& why) {
    // Done even for a quiet close, since the pending handlers hold references that keep this
    // object alive.
    resolver_.cancel();
    connectTimer_.cancel();
    if (quiet_) {
        return;
    }
    queue_->Push({handshakeDone_ ? Incoming::Kind::Lost : Incoming::Kind::ConnectFailed,
                  generation_,
                  why,
                  {}});
}

void ClientConnection::Close() {
    asio::post(io_, [self = self()] {
        // Set in the same handler as the close, so OnClosed sees it. An entry queued by an earlier
        // close stays in the queue.
        self->quiet_ = true;
        self->CloseNow("closed by the client");
    });
}

} // namespace realtime
