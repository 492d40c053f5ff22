#pragma once

#include "ServerProcess.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace load {

// The server's CPU and resident memory every few seconds, on a thread of its own.
class Sampler {
public:
    struct Row {
        double at = 0;    // seconds since the sampler started
        double cores = 0; // CPU used since the row before, in cores
        double residentMiB = 0;
        int threads = 0;
        double cpuSeconds = 0;
        long long actions = 0; // the players' actions sent so far
    };

    // `actions` is read at each sample; it must be safe to call from the sampler's thread.
    Sampler(int pid, std::chrono::seconds every, std::function<long long()> actions);
    ~Sampler();
    Sampler(const Sampler&) = delete;
    Sampler& operator=(const Sampler&) = delete;

    // Stops sampling and gives the rows.
    std::vector<Row> Stop();
    // One sample now, outside the series.
    Row Now() const;

private:
    void Run();

    int pid_;
    std::chrono::seconds every_;
    std::function<long long()> actions_;
    std::chrono::steady_clock::time_point start_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::vector<Row> rows_;
    std::thread thread_;
};

// The slope of resident memory over the rows from `fromSeconds` on, in MiB per hour (least
// squares); 0 with fewer than two rows.
double ResidentSlopePerHour(const std::vector<Sampler::Row>& rows, double fromSeconds);

} // namespace load
