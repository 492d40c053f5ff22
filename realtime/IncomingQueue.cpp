#include "realtime/IncomingQueue.h"

namespace realtime {

void IncomingQueue::Push(Incoming item) {
    {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(item));
    }
    ready_.notify_one();
}

std::deque<Incoming> IncomingQueue::TakeAll() {
    std::deque<Incoming> taken;
    std::lock_guard lock(mutex_);
    taken.swap(items_);
    return taken;
}

bool IncomingQueue::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return ready_.wait_for(lock, timeout, [this] { return !items_.empty(); });
}

} // namespace realtime
