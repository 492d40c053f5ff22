/*
 * Checks the reward rules as plain calculation, with no server or database. A table of cases gives
 * StateAt a stored day, the time of the last collect and a present time, and compares the state
 * that comes out. The second test covers the stored time text that those times are read from.
 */
#include "server/rewards/RewardPlan.h"

#include "server/storage/StoredTime.h"

#include <gtest/gtest.h>

using namespace server::rewards;
using server::FormatStoredTime;
using server::ParseStoredTime;
using namespace std::chrono;

namespace {

const system_clock::time_point kCollected = *ParseStoredTime("2026-12-24 09:00:00");

} // namespace

// The edge is exact: 1439 minutes after a collect is not yet due, 1440 is. A longer wait does not
// break the run: after 5000 minutes, more than three days, day 3 is still followed by day 4.
TEST(RewardState, IsDueAFullDayAfterTheLastCollect) {
    struct Case {
        std::int32_t currentDay;
        std::optional<system_clock::time_point> collected;
        // Minutes from the last collect to the present; negative when the clock was set back.
        minutes later;
        std::int64_t bonusDiff;
        bool due;
        std::int32_t daysCollected;
        std::int32_t nextDay;
    };
    const RewardPlan plan = RewardPlan::Default();
    const Case cases[] = {
        {0, std::nullopt, 0min, 1440, true, 0, 1},
        {1, kCollected, 0min, 0, false, 1, 2},
        {1, kCollected, 1439min, 1439, false, 1, 2},
        {1, kCollected, 1440min, 1440, true, 1, 2},
        {3, kCollected, 5000min, 5000, true, 3, 4},
        // A clock set back: the reward waits.
        {2, kCollected, -90min, 0, false, 2, 3},
        // The last day collected: all ticks until the next is due, then a new run.
        {7, kCollected, 600min, 600, false, 7, 1},
        {7, kCollected, 1440min, 1440, true, 0, 1},
        // A plan that got shorter than the stored run.
        {9, kCollected, 1440min, 1440, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << c.currentDay << ", " << c.later.count());
        // For a player who has not collected, kCollected serves only as the present time.
        const RewardState state = StateAt(c.currentDay, c.collected, kCollected + c.later, plan);
        EXPECT_EQ(state.bonusDiff, c.bonusDiff);
        EXPECT_EQ(state.due, c.due);
        EXPECT_EQ(state.daysCollected, c.daysCollected);
        EXPECT_EQ(state.nextDay, c.nextDay);
    }
}

// The whole text has to match, so a valid time with words after it is refused too.
TEST(RewardTime, ReadsOnlyTheAccountsTimeText) {
    EXPECT_EQ(FormatStoredTime(kCollected), "2026-12-24 09:00:00");
    EXPECT_FALSE(ParseStoredTime(""));
    EXPECT_FALSE(ParseStoredTime("yesterday"));
    EXPECT_FALSE(ParseStoredTime("2026-12-24 09:00:00 and more"));
}
