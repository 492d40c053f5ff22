#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace marigolds_test {

// A raw, non-blocking TCP client on the loopback range, for driving a server the way a slow or
// hostile client would: partial requests, a chosen source address, no client library between.
class LoopbackSocket {
public:
    using Clock = std::chrono::steady_clock;

    // Connects from `from` (any 127.x.y.z) to 127.0.0.1:port and waits, bounded, until the
    // connection is made. Check `open()`.
    LoopbackSocket(const char* from, int port);
    ~LoopbackSocket();
    LoopbackSocket(LoopbackSocket&& other) noexcept;
    LoopbackSocket& operator=(LoopbackSocket&&) = delete;
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    bool open() const { return fd_ >= 0; }
    // Waits up to `wait` for the socket to take more of `unsent` or to bring something in,
    // then sends what it takes (dropping that from `unsent`) and reads what has arrived into
    // `received()`. False once the server has closed or reset the connection.
    bool Pump(std::string_view& unsent, std::chrono::milliseconds wait);
    // Pumps `unsent` until the server closes or `deadline`; true if it closed in time.
    bool ClosedBy(std::string_view unsent, Clock::time_point deadline);
    const std::string& received() const { return received_; }
    // The answer's status, once its status line has arrived; 0 before.
    int Status() const;

private:
    int fd_ = -1;
    std::string received_;
};

} // namespace marigolds_test
