/*
 * Samples a process on a background thread and fits a memory trend to the rows. The constructor
 * starts Run, which takes one sample as a baseline and then appends a row per interval. Stop sets
 * the flag under the mutex, wakes the thread and joins it before copying the rows, so the
 * destructor can call it again after an earlier Stop.
 */
#include "Sampler.h"

namespace load {

Sampler::Sampler(int pid, std::chrono::seconds every, std::function<long long()> actions)
    : pid_(pid), every_(every), actions_(std::move(actions)),
      start_(std::chrono::steady_clock::now()) {
    thread_ = std::thread([this] { Run(); });
}

Sampler::~Sampler() {
    Stop();
}

Sampler::Row Sampler::Now() const {
    Row row;
    row.at = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    if (const auto sample = SampleProcess(pid_)) {
        row.residentMiB = sample->residentMiB;
        row.threads = sample->threads;
        row.cpuSeconds = sample->cpuSeconds;
    }
    row.actions = actions_ ? actions_() : 0;
    return row;
}

void Sampler::Run() {
    std::unique_lock lock(mutex_);
    Row previous = Now();
    while (!wake_.wait_for(lock, every_, [this] { return stop_; })) {
        Row row = Now();
        const double span = row.at - previous.at;
        // CPU seconds used over wall seconds passed: going from 12 to 22 CPU seconds in a 5 s span
        // gives 2 cores.
        row.cores = span > 0 ? (row.cpuSeconds - previous.cpuSeconds) / span : 0;
        rows_.push_back(row);
        previous = row;
    }
}

std::vector<Sampler::Row> Sampler::Stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
    return rows_;
}

double ResidentSlopePerHour(const std::vector<Sampler::Row>& rows, double fromSeconds) {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& row : rows) {
        if (row.at < fromSeconds) {
            continue;
        }
        const double x = row.at / 3600.0;
        n += 1;
        sx += x;
        sy += row.residentMiB;
        sxx += x * x;
        sxy += x * row.residentMiB;
    }
    // Rows (0 h, 100), (1 h, 110) and (2 h, 120) give 3*5 - 3*3 = 6 here and a slope of (3*350 -
    // 3*330) / 6 = 10. It is 0 when the rows share one time.
    const double denominator = n * sxx - sx * sx;
    return n < 2 || denominator == 0 ? 0 : (n * sxy - sx * sy) / denominator;
}

} // namespace load
