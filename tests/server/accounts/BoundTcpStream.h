#pragma once

// Plain TCP from a chosen local address: loopback tests and benchmarks play several networks
// on one machine (any address of 127.0.0.0/8). No test framework in here, so benchmarks use it.

#include "realtime/Stream.h"

#include <asio.hpp>
#include <string>
#include <vector>

namespace testing_support {

// Plain TCP from `localAddress` instead of the one the system picks.
class BoundTcpStream final : public realtime::Stream {
public:
    BoundTcpStream(const asio::any_io_executor& executor, std::string localAddress)
        : socket_(executor), localAddress_(std::move(localAddress)) {}

    void AsyncConnect(const asio::ip::tcp::resolver::results_type& endpoints,
                      ConnectHandler handler) override {
        std::error_code error;
        const auto remote = endpoints.begin()->endpoint();
        socket_.open(remote.protocol(), error);
        if (!error) {
            socket_.bind({asio::ip::make_address(localAddress_), 0}, error);
        }
        if (error) {
            asio::post(socket_.get_executor(), [handler, error] { handler(error); });
            return;
        }
        socket_.async_connect(remote, std::move(handler));
    }
    void AsyncReadSome(asio::mutable_buffer buffer, IoHandler handler) override {
        socket_.async_read_some(buffer, std::move(handler));
    }
    void AsyncWrite(std::vector<asio::const_buffer> buffers, IoHandler handler) override {
        asio::async_write(socket_, buffers, std::move(handler));
    }
    void Close() override {
        std::error_code ignored;
        socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
    }
    std::string RemoteAddress() const override {
        std::error_code error;
        const auto endpoint = socket_.remote_endpoint(error);
        return error ? "" : endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
    }

private:
    asio::ip::tcp::socket socket_;
    std::string localAddress_;
};

} // namespace testing_support
