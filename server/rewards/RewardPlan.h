#pragma once

#include "server/storage/Chips.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace server::rewards {

// The daily rewards: the chips of each reward day, day 1 first. After the last day the run
// starts again at day 1.
struct RewardPlan {
    std::vector<Chips> dayAmounts;

    // 100, 200, 300, 400, 500, 750 and 1000 chips on days 1 to 7.
    static RewardPlan Default();
};

// Where a player stands at `now`: minutes since his last collect (a day when he never
// collected), whether the next reward is due (a full day has passed), how many days of the
// current run he has collected (0 once a finished run's next reward is due) and which day he
// collects next.
struct RewardState {
    static constexpr std::int64_t kDayMinutes = 24 * 60;

    std::int64_t bonusDiff = kDayMinutes;
    bool due = true;
    std::int32_t daysCollected = 0;
    std::int32_t nextDay = 1;
};

// `currentDay`: the days of his run collected so far, as stored; `collected`: the time of his
// last collect, none when he never collected. A stored day beyond the plan (a plan that got
// shorter) counts as a finished run.
RewardState StateAt(std::int32_t currentDay,
                    std::optional<std::chrono::system_clock::time_point> collected,
                    std::chrono::system_clock::time_point now, const RewardPlan& plan);

} // namespace server::rewards
