#pragma once

#include <asio.hpp>
#include <cstddef>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace realtime {

// A byte stream under the protocol. Plain TCP today; a TLS stream implements the same four
// operations (its AsyncConnect also runs the TLS handshake), so nothing above it changes.
// All calls and handlers run on the executor the stream was made with.
class Stream {
public:
    using IoHandler = std::function<void(std::error_code, std::size_t)>;
    using ConnectHandler = std::function<void(std::error_code)>;

    virtual ~Stream() = default;

    virtual void AsyncConnect(const asio::ip::tcp::resolver::results_type& endpoints,
                              ConnectHandler handler) = 0;
    virtual void AsyncReadSome(asio::mutable_buffer buffer, IoHandler handler) = 0;
    // Writes every buffer completely, or fails.
    virtual void AsyncWrite(std::vector<asio::const_buffer> buffers, IoHandler handler) = 0;
    // Cancels pending operations and closes; safe to call more than once.
    virtual void Close() = 0;
    // "address:port" of the peer, or "" when not connected.
    virtual std::string RemoteAddress() const = 0;
};

} // namespace realtime
