#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace server {

// Cuts connections that are still busy at their deadline. libmicrohttpd's own time-out counts
// only silence, and a client that sends a byte now and then is never silent.
// The network loop tells about each connection; a thread of its own does the cutting, by
// shutting the socket down, which the loop then sees as the client leaving.
class ConnectionDeadlines {
public:
    using Clock = std::chrono::steady_clock;

    explicit ConnectionDeadlines(std::chrono::milliseconds allowance);
    ~ConnectionDeadlines();
    ConnectionDeadlines(const ConnectionDeadlines&) = delete;
    ConnectionDeadlines& operator=(const ConnectionDeadlines&) = delete;

    // A connection opened on socket `fd`: its time starts.
    void Watch(const void* connection, int fd);
    // It has sent an answer and may take the next request: its time starts again.
    void Restart(const void* connection);
    // It is closing. Must come before its socket is closed, so no socket number is ever cut
    // after it has been given to another connection.
    void Forget(const void* connection);

private:
    struct Entry {
        int fd;
        Clock::time_point deadline;
    };

    void Arm(Entry& entry);
    void Run();

    const std::chrono::milliseconds allowance_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::unordered_map<const void*, Entry> entries_;
    // When the cutting thread wakes next on its own; max while it waits for news.
    Clock::time_point wakeAt_ = Clock::time_point::max();
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace server
