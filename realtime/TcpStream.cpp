/*
 * Carries the stream operations straight to one TCP socket, turning off Nagle's algorithm as soon
 * as that socket is connected. The callbacks for connecting use this object, so it must outlive a
 * pending connect.
 */
#include "realtime/TcpStream.h"

namespace realtime {

TcpStream::TcpStream(asio::ip::tcp::socket socket) : socket_(std::move(socket)) {
    std::error_code ignored;
    socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
}

TcpStream::TcpStream(const asio::any_io_executor& executor) : socket_(executor) {}

void TcpStream::AsyncConnect(const asio::ip::tcp::resolver::results_type& endpoints,
                             ConnectHandler handler) {
    asio::async_connect(socket_, endpoints,
                        [this, handler = std::move(handler)](std::error_code error,
                                                             const asio::ip::tcp::endpoint&) {
                            // The option can only be set now: async_connect opens the socket
                            // itself, anew for each endpoint it tries. Failing to set it costs
                            // latency only, so that error does not fail the connection.
                            if (!error) {
                                std::error_code ignored;
                                socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
                            }
                            handler(error);
                        });
}

void TcpStream::AsyncReadSome(asio::mutable_buffer buffer, IoHandler handler) {
    socket_.async_read_some(buffer, std::move(handler));
}

void TcpStream::AsyncWrite(std::vector<asio::const_buffer> buffers, IoHandler handler) {
    // Asio copies the list of buffers but not the bytes they point to; the caller must keep those
    // alive until the handler runs.
    asio::async_write(socket_, buffers, std::move(handler));
}

void TcpStream::Close() {
    // Shutdown fails on a socket that is unconnected or already closed; ignoring that lets Close
    // be repeated.
    std::error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
}

std::string TcpStream::RemoteAddress() const {
    std::error_code error;
    auto endpoint = socket_.remote_endpoint(error);
    if (error) {
        return "";
    }
    // IPv6 addresses get no brackets: ::1 with port 9000 gives "::1:9000".
    return endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
}

} // namespace realtime
