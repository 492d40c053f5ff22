#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace server {

// Threads that run request handlers away from the network loop, so that a slow handler holds
// up only the requests queued behind it, never the reading and writing of the others.
class HandlerPool {
public:
    explicit HandlerPool(unsigned threads);
    ~HandlerPool();
    HandlerPool(const HandlerPool&) = delete;
    HandlerPool& operator=(const HandlerPool&) = delete;

    // Queues `job`; false once the pool is closed (the job is not run).
    bool Post(std::function<void()> job);
    // Refuses new jobs, runs the queued ones and waits for the threads. Harmless twice.
    void Close();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<std::function<void()>> jobs_;
    bool closed_ = false;
    std::vector<std::thread> threads_;
};

} // namespace server
