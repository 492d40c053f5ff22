#pragma once

#include "realtime/DeadlineQueue.h"

#include <asio.hpp>
#include <chrono>
#include <memory>
#include <thread>

namespace realtime {

// One thread running an io_context. A client makes its own unless it is given one to share
// (load tests run a thousand clients on a few threads). Destruction stops and joins.
//
// After handling something the thread keeps polling for `spin` before it sleeps in the kernel:
// an answer usually follows a request within that time, and a sleeping thread takes longer to
// wake than the whole loopback round trip. Busy time is bounded by `spin` per burst of traffic,
// and the thread yields its core between polls: on a loaded machine a poller that kept it
// would hold off the very thread whose answer it waits for (the round trip took six times as
// long).
class NetworkThread {
public:
    static constexpr std::chrono::microseconds kDefaultSpin{200};

    explicit NetworkThread(std::chrono::microseconds spin = kDefaultSpin);
    ~NetworkThread();
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    asio::io_context& context() { return io_; }
    // The deadlines of every connection on this thread, on one timer.
    const std::shared_ptr<DeadlineQueue>& deadlines() const { return deadlines_; }

private:
    void Run(std::chrono::microseconds spin);

    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    std::shared_ptr<DeadlineQueue> deadlines_;
    std::thread thread_;
};

} // namespace realtime
