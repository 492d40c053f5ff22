/*
 * Drives a log budget with made-up time points instead of a real clock, so each expected count is
 * exact. A helper asks for many lines at one instant and counts the grants, which shows the
 * opening burst, the refill and its cap, and a clock stepping back.
 */
#include "server/core/LogBudget.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = server::LogBudget::Clock;

// How many of `count` lines at `when` the budget lets through.
std::size_t Written(server::LogBudget& budget, Clock::time_point when, std::size_t count) {
    std::size_t written = 0;
    for (std::size_t i = 0; i < count; ++i) {
        written += budget.Take(when) ? 1 : 0;
    }
    return written;
}

TEST(LogBudget, ABurstGoesThroughThenLinesAreCountedAsDropped) {
    const Clock::time_point start{};
    server::LogBudget budget(20, 10s, start);
    EXPECT_EQ(Written(budget, start, 10'000), 20u);
    EXPECT_EQ(budget.TakeDropped(), 9'980u);
    EXPECT_EQ(budget.TakeDropped(), 0u) << "told once";
}

TEST(LogBudget, LinesAreEarnedBackEvenlyUpToOneBurst) {
    const Clock::time_point start{};
    server::LogBudget budget(20, 10s, start);
    ASSERT_EQ(Written(budget, start, 20), 20u);
    // Each count is what is new since the step before. 20 lines per 10 s is one per 500 ms, so
    // 1999 ms brings those of 1000 and 1500 ms; 60 s stops at the burst.
    const std::vector<std::pair<Clock::duration, std::size_t>> steps = {
        {499ms, 0}, {500ms, 1}, {1999ms, 2}, {2s, 1}, {60s, 20}, {60s, 0},
    };
    for (const auto& [since, written] : steps) {
        SCOPED_TRACE(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
        EXPECT_EQ(Written(budget, start + since, 100), written);
    }
}

TEST(LogBudget, AClockThatGoesBackEarnsNothing) {
    const Clock::time_point start = Clock::time_point{} + 1h;
    server::LogBudget budget(2, 1s, start);
    ASSERT_EQ(Written(budget, start, 2), 2u);
    EXPECT_EQ(Written(budget, start - 30min, 1), 0u);
    EXPECT_EQ(Written(budget, start + 500ms, 1), 1u);
}

} // namespace
