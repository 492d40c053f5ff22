#include "realtime/NetworkThread.h"

namespace realtime {

NetworkThread::NetworkThread(std::chrono::microseconds spin)
    : work_(asio::make_work_guard(io_)), thread_([this, spin] { Run(spin); }) {}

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
        }
    }
}

} // namespace realtime
