#pragma once

#include <asio.hpp>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace realtime {

// The deadlines of many links on one timer, so that an idle link costs no wake-up of its own:
// each link keeps one entry, at the next time it must look at its clock (a keep-alive, a
// silence limit, a handshake's deadline), and is called then. Links move their entry only
// when a deadline comes earlier; one that finds its deadline moved later (the peer spoke in
// between) enters its new one. Wakes are rounded up to `step`, so that links due close together
// share one. Thread-safe: links on any strand share a queue; waiters are called on the
// queue's executor.
class DeadlineQueue {
public:
    using Clock = std::chrono::steady_clock;

    class Waiter {
    public:
        virtual ~Waiter() = default;
        // The entry for `due` has come (it is out of the queue now).
        virtual void OnDue(Clock::time_point due) = 0;
    };

    DeadlineQueue(asio::any_io_executor executor, Clock::duration step);
    DeadlineQueue(const DeadlineQueue&) = delete;
    DeadlineQueue& operator=(const DeadlineQueue&) = delete;

    // Puts the waiter's entry at `due`, in place of the one at `replacing` if given.
    void Schedule(const std::shared_ptr<Waiter>& waiter, Clock::time_point due,
                  std::optional<Clock::time_point> replacing = std::nullopt);
    void Remove(const Waiter* waiter, Clock::time_point due);
    // Calls the waiters due by `now`, earliest first, and returns how many; the timer does this,
    // and tests drive it with their own times.
    std::size_t CallDue(Clock::time_point now);
    std::size_t size() const;
    // When the timer wakes next; none while the queue is empty.
    std::optional<Clock::time_point> nextWake() const;
    // Lets go of the timer while its context is still alive: connections hold the queue and may
    // be destroyed by that context's own destruction. The next entry makes a new timer.
    void ReleaseTimer();

private:
    using Key = std::pair<Clock::time_point, const Waiter*>;

    Clock::time_point WakeFor(Clock::time_point due) const;
    // Under the lock: the timer waits for the earliest entry.
    void ArmLocked();

    mutable std::mutex mutex_;
    Clock::duration step_;
    std::map<Key, std::weak_ptr<Waiter>> entries_;
    asio::any_io_executor executor_;
    std::optional<asio::steady_timer> timer_;
    std::optional<Clock::time_point> armedFor_;
    // Handlers still queued when the queue is gone see it expired (declared last: it goes first).
    std::shared_ptr<DeadlineQueue*> alive_;
};

} // namespace realtime
