#pragma once

#include "realtime/Frame.h"
#include "realtime/Stream.h"
#include "realtime/TlsContext.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace realtime {

class NetworkThread;

struct ClientOptions {
    std::chrono::milliseconds connectTimeout{5000};
    // A ping goes out this often; the server's answer keeps the connection alive.
    std::chrono::milliseconds pingInterval{5000};
    // A server silent for this long is lost.
    std::chrono::milliseconds silenceTimeout{15000};
    std::size_t maxFrameBytes = kDefaultMaxFrameBytes;
    std::string clientName = "marigolds";
    // Shared network thread; null: the client makes its own.
    std::shared_ptr<NetworkThread> network;
    // TLS for servers off loopback by default, checked against the system's store or a CA.
    TlsClientSettings tls;
    // Makes the byte stream for a connection; null: TLS or plain TCP as `tls` says.
    std::function<std::unique_ptr<Stream>(const asio::any_io_executor&)> streamFactory;
    // Where the client's log lines go (a listener that threw, for one); null: standard error.
    std::function<void(std::string_view line)> log;
};

} // namespace realtime
