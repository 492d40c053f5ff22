#include "realtime/NetworkThread.h"

namespace realtime {

NetworkThread::NetworkThread()
    : work_(asio::make_work_guard(io_)), thread_([this] { io_.run(); }) {}

NetworkThread::~NetworkThread() {
    work_.reset();
    io_.stop();
    thread_.join();
}

} // namespace realtime
