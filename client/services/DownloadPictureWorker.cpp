/*
 * Runs posted jobs one after another on a single thread. Post, the destructor and Run share the
 * queue and the flags under one mutex. Run sleeps until there is a job or a stop, and signals
 * WaitUntilIdle once the queue has drained.
 */
#include "DownloadPictureWorker.h"

namespace client {

DownloadPictureWorker& DownloadPictureWorker::shared() {
    static DownloadPictureWorker worker;
    return worker;
}

DownloadPictureWorker::~DownloadPictureWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void DownloadPictureWorker::Post(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // Checked under the lock, so two simultaneous first posts cannot both start a thread.
        if (!thread_.joinable())
            thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

bool DownloadPictureWorker::WaitUntilIdle(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, limit, [this] { return jobs_.empty() && !running_; });
}

void DownloadPictureWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_)
            return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set before unlocking; otherwise WaitUntilIdle could see an empty queue and return while
        // the popped job still runs.
        running_ = true;
        lock.unlock();
        job();
        job = nullptr; // its captures (a whole file, perhaps) go outside the lock
        lock.lock();
        running_ = false;
        if (jobs_.empty())
            idle_.notify_all();
    }
}

} // namespace client
