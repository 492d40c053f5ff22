/*
 * Shuts down sockets whose connections outlive their time allowance. One thread sleeps until the
 * earliest deadline, while other threads add, renew or drop entries under the same mutex. A
 * connection must be forgotten before its descriptor is closed, or a reused number could be shut
 * down.
 */
#include "ConnectionDeadlines.h"

#include <algorithm>
#include <sys/socket.h>

namespace server {

// The thread starts at once, so thread_ must be declared after everything Run uses.
ConnectionDeadlines::ConnectionDeadlines(std::chrono::milliseconds allowance)
    : allowance_(allowance), thread_([this] { Run(); }) {}

ConnectionDeadlines::~ConnectionDeadlines() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void ConnectionDeadlines::Watch(const void* connection, int fd) {
    std::lock_guard lock(mutex_);
    Arm(entries_.insert_or_assign(connection, Entry{fd, {}}).first->second);
}

void ConnectionDeadlines::Restart(const void* connection) {
    std::lock_guard lock(mutex_);
    if (auto it = entries_.find(connection); it != entries_.end()) {
        Arm(it->second);
    }
}

void ConnectionDeadlines::Forget(const void* connection) {
    std::lock_guard lock(mutex_);
    entries_.erase(connection);
}

void ConnectionDeadlines::Arm(Entry& entry) {
    entry.deadline = Clock::now() + allowance_;
    // Only an earlier deadline needs a wake-up; after a later one, Run wakes at the old time and
    // recalculates. The caller holds the mutex.
    if (entry.deadline < wakeAt_) {
        changed_.notify_one();
    }
}

void ConnectionDeadlines::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        const auto now = Clock::now();
        wakeAt_ = Clock::time_point::max();
        for (auto& [connection, entry] : entries_) {
            if (entry.deadline <= now) {
                // Under the lock, so the socket cannot be closed and its number reused meanwhile.
                shutdown(entry.fd, SHUT_RDWR);
                // Keeps the entry from firing again unless it is restarted.
                entry.deadline = Clock::time_point::max();
            } else {
                wakeAt_ = std::min(wakeAt_, entry.deadline);
            }
        }
        if (wakeAt_ == Clock::time_point::max()) {
            changed_.wait(lock);
        } else {
            changed_.wait_until(lock, wakeAt_);
        }
    }
}

} // namespace server
