#include "server/core/TimerService.h"

#include <vector>

namespace server {

TimerService::TimerService(asio::any_io_executor logicStrand)
    : timer_(std::move(logicStrand)), alive_(std::make_shared<TimerService*>(this)) {}

TimerService::Id TimerService::After(Clock::duration delay, Callback callback) {
    return Add(delay, Clock::duration::zero(), std::move(callback));
}

TimerService::Id TimerService::Every(Clock::duration interval, Callback callback) {
    const Clock::duration shortest = std::chrono::milliseconds(1);
    const auto step = interval < shortest ? shortest : interval;
    return Add(step, step, std::move(callback));
}

TimerService::Id TimerService::Add(Clock::duration delay, Clock::duration interval,
                                   Callback callback) {
    const Id id = nextId_++;
    const auto due = Clock::now() + delay;
    entries_.emplace(id, Entry{due, interval, std::move(callback)});
    queue_.emplace(due, id);
    Arm();
    return id;
}

bool TimerService::Cancel(Id id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) {
        return false;
    }
    auto [first, last] = queue_.equal_range(it->second.due);
    for (auto queued = first; queued != last; ++queued) {
        if (queued->second == id) {
            queue_.erase(queued);
            break;
        }
    }
    entries_.erase(it);
    Arm();
    return true;
}

void TimerService::CancelAll() {
    entries_.clear();
    queue_.clear();
    Arm();
}

void TimerService::Arm() {
    if (queue_.empty()) {
        if (armedFor_ != Clock::time_point::max()) {
            timer_.cancel();
            armedFor_ = Clock::time_point::max();
        }
        return;
    }
    const auto next = queue_.begin()->first;
    if (next == armedFor_) {
        return;
    }
    // Setting the expiry cancels the wait before; a wait that had already finished still
    // runs, finds nothing due, and leaves this one armed.
    timer_.expires_at(next);
    armedFor_ = next;
    const std::uint64_t generation = ++armGeneration_;
    timer_.async_wait(
        [alive = std::weak_ptr<TimerService*>(alive_), generation](std::error_code error) {
            auto self = alive.lock();
            if (!self || error == asio::error::operation_aborted) {
                return;
            }
            TimerService& service = **self;
            if (generation == service.armGeneration_) {
                service.armedFor_ = Clock::time_point::max();
            }
            service.Fire();
        });
}

void TimerService::Fire() {
    const auto now = Clock::now();
    std::vector<Id> due;
    for (auto it = queue_.begin(); it != queue_.end() && it->first <= now;) {
        due.push_back(it->second);
        it = queue_.erase(it);
    }
    for (const Id id : due) {
        auto it = entries_.find(id);
        // Cancelled by an earlier callback of this round.
        if (it == entries_.end()) {
            continue;
        }
        Callback callback;
        if (it->second.interval == Clock::duration::zero()) {
            callback = std::move(it->second.callback);
            entries_.erase(it);
        } else {
            auto& entry = it->second;
            entry.due += entry.interval;
            if (entry.due <= now) {
                entry.due = now + entry.interval;
            }
            queue_.emplace(entry.due, id);
            callback = entry.callback;
        }
        callback();
    }
    Arm();
}

} // namespace server
