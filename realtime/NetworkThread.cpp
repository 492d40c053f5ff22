#include "realtime/NetworkThread.h"

#include <pthread.h>

namespace realtime {
namespace {

// Fine enough for the shortest limits a client is given; coarser wakes would only save a few.
constexpr auto kDeadlineStep = std::chrono::milliseconds(5);

} // namespace

NetworkThread::NetworkThread(std::chrono::microseconds spin)
    : work_(asio::make_work_guard(io_)),
      deadlines_(std::make_shared<DeadlineQueue>(io_.get_executor(), kDeadlineStep)),
      thread_([this, spin] {
          pthread_setname_np(pthread_self(), "mg-net");
          Run(spin);
      }) {}

NetworkThread::~NetworkThread() {
    work_.reset();
    io_.stop();
    thread_.join();
}

void NetworkThread::Run(std::chrono::microseconds spin) {
    using Clock = std::chrono::steady_clock;
    if (spin <= std::chrono::microseconds::zero()) {
        io_.run();
        return;
    }
    auto lastWork = Clock::now();
    while (!io_.stopped()) {
        if (io_.poll() > 0) {
            lastWork = Clock::now();
        } else if (Clock::now() - lastWork >= spin) {
            io_.run_one();
            lastWork = Clock::now();
        } else {
            // On a busy machine the core goes to a thread with work, which may be the peer
            // whose answer this one waits for; on an idle one the yield returns at once.
            std::this_thread::yield();
        }
    }
}

} // namespace realtime
