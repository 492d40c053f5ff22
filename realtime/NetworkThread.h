#pragma once

#include <asio.hpp>
#include <thread>

namespace realtime {

// One thread running an io_context. A client makes its own unless it is given one to share
// (load tests run a thousand clients on a few threads). Destruction stops and joins.
class NetworkThread {
public:
    NetworkThread();
    ~NetworkThread();
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    asio::io_context& context() { return io_; }

private:
    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    std::thread thread_;
};

} // namespace realtime
