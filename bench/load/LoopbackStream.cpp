/*
 * Carries a player's connection over TCP, bound to a source address chosen per player.
 * AsyncConnect opens, binds and connects in that order; reads and writes then go straight to the
 * socket.
 */
#include "LoopbackStream.h"

namespace load {

LoopbackStream::LoopbackStream(const asio::any_io_executor& executor, asio::ip::address_v4 source)
    : socket_(executor), source_(source) {}

void LoopbackStream::AsyncConnect(const asio::ip::tcp::resolver::results_type& endpoints,
                                  ConnectHandler handler) {
    if (endpoints.empty()) {
        // Early failures call the handler before AsyncConnect returns.
        handler(asio::error::host_not_found);
        return;
    }
    // Only the first endpoint is tried.
    const asio::ip::tcp::endpoint target = *endpoints.begin();
    std::error_code error;
    socket_.open(asio::ip::tcp::v4(), error);
    if (!error) {
        // Port 0 lets the system choose the port while the address stays fixed.
        socket_.bind(asio::ip::tcp::endpoint(source_, 0), error);
    }
    if (error) {
        handler(error);
        return;
    }
    socket_.async_connect(target, [this, handler = std::move(handler)](std::error_code failed) {
        if (!failed) {
            std::error_code ignored;
            socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
        }
        handler(failed);
    });
}

void LoopbackStream::AsyncReadSome(asio::mutable_buffer buffer, IoHandler handler) {
    socket_.async_read_some(buffer, std::move(handler));
}

void LoopbackStream::AsyncWrite(std::vector<asio::const_buffer> buffers, IoHandler handler) {
    asio::async_write(socket_, buffers, std::move(handler));
}

void LoopbackStream::Close() {
    // Errors are dropped, so closing an unconnected socket doesn't throw.
    std::error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
}

std::string LoopbackStream::RemoteAddress() const {
    std::error_code error;
    const auto endpoint = socket_.remote_endpoint(error);
    return error ? "" : endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
}

asio::ip::address_v4 PlayerAddress(int index) {
    const auto third = static_cast<unsigned>(index / 250);
    const auto fourth = static_cast<unsigned>(index % 250 + 1);
    return asio::ip::address_v4((127u << 24) | (1u << 16) | ((third & 0xFFu) << 8) | fourth);
}

} // namespace load
