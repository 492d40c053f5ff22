#pragma once

#include <chrono>
#include <cstddef>

namespace server {

// The log lines one source driven from outside (a connection) may write: `burst` at once and
// `burst` more every `period`, earned back evenly. Lines past that are only counted, so that a
// peer that sends nothing but bad requests cannot fill the disk; whoever writes the lines says
// how many were dropped. The time is always given, so the budget runs on any clock.
class LogBudget {
public:
    using Clock = std::chrono::steady_clock;

    LogBudget(std::size_t burst, Clock::duration period, Clock::time_point start);

    // True when a line may be written at `now` (it uses one up); false counts it as dropped.
    bool Take(Clock::time_point now);
    // The lines dropped since the last call.
    std::size_t TakeDropped();

private:
    // The budget is kept as time: a line costs period / burst, and it never holds more than
    // `period` (a full burst).
    Clock::duration period_;
    Clock::duration cost_;
    Clock::duration saved_;
    Clock::time_point last_;
    std::size_t dropped_ = 0;
};

} // namespace server
