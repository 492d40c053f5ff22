/*
 * Declares the unencrypted stream, which owns its socket and is made either around an existing one
 * or empty, to be connected later.
 */
#pragma once

#include "realtime/Stream.h"

namespace realtime {

// Plain TCP, with Nagle's algorithm off: messages are small and latency matters.
class TcpStream final : public Stream {
public:
    // Takes over a socket that is already connected, so AsyncConnect is not needed.
    explicit TcpStream(asio::ip::tcp::socket socket);
    // Starts with an unopened socket; AsyncConnect has to succeed before reads and writes can.
    explicit TcpStream(const asio::any_io_executor& executor);

    void AsyncConnect(const asio::ip::tcp::resolver::results_type& endpoints,
                      ConnectHandler handler) override;
    void AsyncReadSome(asio::mutable_buffer buffer, IoHandler handler) override;
    void AsyncWrite(std::vector<asio::const_buffer> buffers, IoHandler handler) override;
    void Close() override;
    std::string RemoteAddress() const override;

    asio::ip::tcp::socket& socket() { return socket_; }

private:
    asio::ip::tcp::socket socket_;
};

} // namespace realtime
