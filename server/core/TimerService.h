#pragma once

#include <asio.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace server {

// Every timer of a world on one asio timer whose handler runs on the logic strand: a table's
// clock needs no thread of its own, and its callbacks may use the world like any handler.
// Logic strand only (or while no thread runs the server).
class TimerService {
public:
    using Clock = std::chrono::steady_clock;
    // 0 is never a timer's id.
    using Id = std::uint64_t;
    using Callback = std::function<void()>;

    explicit TimerService(asio::any_io_executor logicStrand);
    TimerService(const TimerService&) = delete;
    TimerService& operator=(const TimerService&) = delete;

    // Calls `callback` once, `delay` from now.
    Id After(Clock::duration delay, Callback callback);
    // Calls `callback` every `interval` until cancelled; ticks missed while the strand was
    // busy are skipped, not bunched. An interval under a millisecond counts as one.
    Id Every(Clock::duration interval, Callback callback);
    // Nothing more fires for `id`; false when it was not pending. Safe inside a callback.
    bool Cancel(Id id);
    // Cancels every timer (the server calls it when it stops).
    void CancelAll();
    std::size_t pending() const { return entries_.size(); }

private:
    struct Entry {
        Clock::time_point due;
        Clock::duration interval;
        Callback callback;
    };

    Id Add(Clock::duration delay, Clock::duration interval, Callback callback);
    void Fire();
    void Arm();

    asio::steady_timer timer_;
    std::map<Id, Entry> entries_;
    std::multimap<Clock::time_point, Id> queue_;
    Id nextId_ = 1;
    // The due time the asio timer waits for; max when it waits for nothing.
    Clock::time_point armedFor_ = Clock::time_point::max();
    std::uint64_t armGeneration_ = 0;
    // Handlers still queued when the service is gone see it expired (declared last: it goes
    // first).
    std::shared_ptr<TimerService*> alive_;
};

} // namespace server
