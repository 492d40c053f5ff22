/*
 * Serves many deadlines with one timer by rounding wakes up to a common step. Schedule files a
 * waiter under its due time and arms the timer; when it fires, CallDue takes out the due entries,
 * arms for the rest and notifies the waiters. The mutex guards the entries, the timer and the
 * armed instant.
 */
#include "realtime/DeadlineQueue.h"

#include <algorithm>
#include <vector>

namespace realtime {

// The step is at least 1 ms, which also keeps the division in WakeFor away from zero.
DeadlineQueue::DeadlineQueue(asio::any_io_executor executor, Clock::duration step)
    : step_(std::max<Clock::duration>(step, std::chrono::milliseconds(1))),
      executor_(std::move(executor)), alive_(std::make_shared<DeadlineQueue*>(this)) {}

void DeadlineQueue::Schedule(const std::shared_ptr<Waiter>& waiter, Clock::time_point due,
                             std::optional<Clock::time_point> replacing) {
    std::lock_guard lock(mutex_);
    if (replacing) {
        // The old entry goes under the same lock as the new one is added, so no wake sees both or
        // neither.
        entries_.erase({*replacing, waiter.get()});
    }
    entries_[{due, waiter.get()}] = waiter;
    ArmLocked();
}

void DeadlineQueue::Remove(const Waiter* waiter, Clock::time_point due) {
    std::lock_guard lock(mutex_);
    // The timer stays armed; a wake that finds nothing due just arms for what is left.
    entries_.erase({due, waiter});
}

std::size_t DeadlineQueue::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::optional<DeadlineQueue::Clock::time_point> DeadlineQueue::nextWake() const {
    std::lock_guard lock(mutex_);
    return armedFor_;
}

// Rounded up to the step from the clock's epoch, so that wakes fall on shared instants.
DeadlineQueue::Clock::time_point DeadlineQueue::WakeFor(Clock::time_point due) const {
    const auto since = due.time_since_epoch();
    // In clock ticks with step 10, due 23 gives (23 + 9) / 10 = 3 and a wake at 30; due 30 stays
    // at 30.
    const auto steps = (since + step_ - Clock::duration(1)) / step_;
    return Clock::time_point(steps * step_);
}

std::size_t DeadlineQueue::CallDue(Clock::time_point now) {
    std::vector<std::pair<Clock::time_point, std::weak_ptr<Waiter>>> due;
    {
        std::lock_guard lock(mutex_);
        auto it = entries_.begin();
        while (it != entries_.end() && it->first.first <= now) {
            due.emplace_back(it->first.first, std::move(it->second));
            it = entries_.erase(it);
        }
        // The old instant must be cleared first, or ArmLocked would take it for an earlier pending
        // wake and not arm.
        armedFor_.reset();
        ArmLocked();
    }
    // Waiters are called after the lock is released, so OnDue can call Schedule or Remove. Those
    // that no longer exist are skipped and not counted.
    std::size_t called = 0;
    for (auto& [when, weak] : due) {
        if (auto waiter = weak.lock()) {
            waiter->OnDue(when);
            ++called;
        }
    }
    return called;
}

void DeadlineQueue::ReleaseTimer() {
    std::lock_guard lock(mutex_);
    // Both are reset together: a leftover armedFor_ could make ArmLocked return with no timer
    // running. Entries stay, and the next Schedule creates a new timer.
    timer_.reset();
    armedFor_.reset();
}

// The caller must hold mutex_.
void DeadlineQueue::ArmLocked() {
    if (entries_.empty()) {
        return;
    }
    const auto wake = WakeFor(entries_.begin()->first.first);
    // With a wake pending at 30, one for 40 changes nothing, since CallDue re-arms at 30; one for
    // 20 replaces it.
    if (armedFor_ && *armedFor_ <= wake) {
        return;
    }
    armedFor_ = wake;
    // A new expiry cancels the wait before it; that handler sees operation_aborted.
    if (!timer_) {
        timer_.emplace(executor_);
    }
    timer_->expires_at(wake);
    // The handler holds a weak reference, so a pending wait does not keep alive_ in existence and
    // returns early once it is gone.
    timer_->async_wait([alive = std::weak_ptr<DeadlineQueue*>(alive_)](std::error_code error) {
        auto self = alive.lock();
        if (!self || error == asio::error::operation_aborted) {
            return;
        }
        (*self)->CallDue(Clock::now());
    });
}

} // namespace realtime
