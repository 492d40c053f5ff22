#pragma once

#include "realtime/DataObject.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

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
    std::deque<Incoming> TakeAll();
    // Waits until something is queued or the time is up; true when something is queued.
    bool WaitFor(std::chrono::milliseconds timeout);

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Incoming> items_;
};

} // namespace realtime
