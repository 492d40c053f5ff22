/*
 * Works out from a stored day, the last collect and the current time whether a reward is due and
 * which day it pays, keeping no state of its own.
 */
#include "server/rewards/RewardPlan.h"

#include <algorithm>

namespace server::rewards {

RewardPlan RewardPlan::Default() {
    return {{100 * kHundredthsPerChip, 200 * kHundredthsPerChip, 300 * kHundredthsPerChip,
             400 * kHundredthsPerChip, 500 * kHundredthsPerChip, 750 * kHundredthsPerChip,
             1000 * kHundredthsPerChip}};
}

RewardState StateAt(std::int32_t currentDay,
                    std::optional<std::chrono::system_clock::time_point> collected,
                    std::chrono::system_clock::time_point now, const RewardPlan& plan) {
    RewardState state;
    const auto days = static_cast<std::int32_t>(plan.dayAmounts.size());
    state.daysCollected = std::clamp(currentDay, 0, days);
    // Minutes are cut to whole ones: 23:59:59 after a collect gives 1439, which is not yet due.
    if (collected) {
        // A clock set back leaves the reward waiting, never due twice.
        state.bonusDiff = std::max<std::int64_t>(
            0, std::chrono::duration_cast<std::chrono::minutes>(now - *collected).count());
    }
    state.due = state.bonusDiff >= RewardState::kDayMinutes;
    // A finished run is reset only when due: 7 of 7 stays 7 after 600 minutes and becomes 0 at
    // 1440.
    if (state.due && state.daysCollected >= days)
        state.daysCollected = 0;
    state.nextDay = state.daysCollected >= days ? 1 : state.daysCollected + 1;
    return state;
}

} // namespace server::rewards
