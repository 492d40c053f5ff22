/*
 * Take first turns the time since the last call into credit, then either spends the price of one
 * line or counts a drop for TakeDropped to report and reset.
 */
#include "server/core/LogBudget.h"

#include <algorithm>
#include <utility>

namespace server {

// With a burst of 4 and a period of 1 s a line costs 250 ms; a burst of 0 counts as 1, which
// avoids dividing by zero.
LogBudget::LogBudget(std::size_t burst, Clock::duration period, Clock::time_point start)
    : period_(period), cost_(period / static_cast<Clock::rep>(std::max<std::size_t>(burst, 1))),
      saved_(period), last_(start) {}

bool LogBudget::Take(Clock::time_point now) {
    if (now > last_) {
        saved_ = std::min(period_, saved_ + (now - last_));
        last_ = now;
    }
    if (saved_ < cost_) {
        ++dropped_;
        return false;
    }
    saved_ -= cost_;
    return true;
}

std::size_t LogBudget::TakeDropped() {
    return std::exchange(dropped_, 0);
}

} // namespace server
