/*
 * Runs posted jobs in order of arrival on a fixed set of threads. Close drains the queue and then
 * joins them, so it must not be called from a job.
 */
#include "HandlerPool.h"

#include <algorithm>

namespace server {

HandlerPool::HandlerPool(unsigned threads) {
    for (unsigned i = 0; i < std::max(threads, 1u); ++i) {
        threads_.emplace_back([this] { Run(); });
    }
}

HandlerPool::~HandlerPool() {
    Close();
}

bool HandlerPool::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (closed_) {
            return false;
        }
        jobs_.push_back(std::move(job));
    }
    queued_.notify_one();
    return true;
}

void HandlerPool::Close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    queued_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
    threads_.clear();
}

void HandlerPool::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [this] { return closed_ || !jobs_.empty(); });
            // Empty after the wait means closed, so no thread leaves while jobs are queued.
            if (jobs_.empty()) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Run without the lock, so Post and the other threads go on meanwhile.
        job();
    }
}

} // namespace server
