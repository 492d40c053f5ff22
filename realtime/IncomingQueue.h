#pragma once

#include "realtime/DataObject.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace realtime {

// What the network thread hands to the frame loop.
struct Incoming {
    enum class Kind { Connected, ConnectFailed, Lost, Message };
    Kind kind;
    // The connection attempt it belongs to; 0 marks an event made on the frame loop itself.
    std::uint64_t generation = 0;
    std::string reason;
    DataObject message;
};

// Filled by the network thread, emptied by the frame loop in one swap.
class IncomingQueue {
public:
    void Push(Incoming item);
    // Everything queued, in arrival order; allocates nothing when the queue is empty.
    std::vector<Incoming> TakeAll();
    // Waits until something is queued or the time is up; true when something is queued. Polls
    // for a short while before sleeping, as an answer to a request usually comes that soon,
    // yielding the core between looks to the network thread that may need it.
    bool WaitFor(std::chrono::milliseconds timeout);

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<Incoming> items_;
    // Mirrors !items_.empty() for the lock-free check of the polling phase.
    std::atomic<bool> nonEmpty_{false};
};

} // namespace realtime
