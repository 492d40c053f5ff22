/*
 * Passes items from one thread to another through a mutex-guarded vector, with an atomic flag,
 * changed only under the mutex, that lets the reader see an empty queue without locking.
 */
#include "realtime/IncomingQueue.h"

#include <thread>

namespace realtime {
namespace {

constexpr std::chrono::microseconds kPollBeforeSleeping{200};

} // namespace

void IncomingQueue::Push(Incoming item) {
    {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(item));
        nonEmpty_.store(true, std::memory_order_release);
    }
    ready_.notify_one();
}

std::vector<Incoming> IncomingQueue::TakeAll() {
    std::vector<Incoming> taken;
    if (!nonEmpty_.load(std::memory_order_acquire)) {
        return taken;
    }
    std::lock_guard lock(mutex_);
    taken.swap(items_);
    nonEmpty_.store(false, std::memory_order_relaxed);
    return taken;
}

bool IncomingQueue::WaitFor(std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // Both limits count from the same start, so polling uses up part of the timeout: with 50 ms it
    // polls for 200 microseconds and then sleeps for at most the rest. A zero timeout skips
    // polling and just checks the list.
    const auto pollUntil = start + std::min<Clock::duration>(kPollBeforeSleeping, timeout);
    while (Clock::now() < pollUntil) {
        if (nonEmpty_.load(std::memory_order_acquire)) {
            return true;
        }
        // The network thread that fills the queue may be waiting for this core.
        std::this_thread::yield();
    }
    std::unique_lock lock(mutex_);
    return ready_.wait_until(lock, start + timeout, [this] { return !items_.empty(); });
}

} // namespace realtime
