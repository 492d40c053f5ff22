#pragma once

#include "realtime/Stream.h"

#include <asio.hpp>
#include <string>

namespace load {

// Plain TCP from a chosen loopback source address (127.x.y.z), so that each simulated player
// counts as its own network to the server's per-address limits, as real players do.
class LoopbackStream final : public realtime::Stream {
public:
    LoopbackStream(const asio::any_io_executor& executor, asio::ip::address_v4 source);

    void AsyncConnect(const asio::ip::tcp::resolver::results_type& endpoints,
                      ConnectHandler handler) override;
    void AsyncReadSome(asio::mutable_buffer buffer, IoHandler handler) override;
    void AsyncWrite(std::vector<asio::const_buffer> buffers, IoHandler handler) override;
    void Close() override;
    std::string RemoteAddress() const override;

private:
    asio::ip::tcp::socket socket_;
    asio::ip::address_v4 source_;
};

// The source address of player `index`: 127.1.0.1, 127.1.0.2, ... 250 to a third octet.
asio::ip::address_v4 PlayerAddress(int index);

} // namespace load
