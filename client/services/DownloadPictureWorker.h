#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace client {

// One background thread that runs picture work in the order it was posted, so that decoding
// never stalls the frame loop and only one picture's buffers are being filled at a time.
// Jobs must not touch components: results go back to the frame loop through
// DownloadPictureDecode. Any thread.
class DownloadPictureWorker {
public:
    using Job = std::function<void()>;

    // The process's worker: its thread starts with the first job and is joined at exit.
    static DownloadPictureWorker& shared();

    DownloadPictureWorker() = default;
    // Lets the job under way finish, drops the queued ones and joins the thread.
    ~DownloadPictureWorker();
    DownloadPictureWorker(const DownloadPictureWorker&) = delete;
    DownloadPictureWorker& operator=(const DownloadPictureWorker&) = delete;

    // Queues `job`, which must not throw.
    void Post(Job job);
    // Waits until no job is queued or running, at most `limit`; false when the limit passed
    // first. Tests call it, then step one frame, to see results arrive on a known frame.
    bool WaitUntilIdle(std::chrono::milliseconds limit);

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace client
