/*
 * Checks that timers fire in due order on their strand and stay silent once cancelled. Each test
 * posts its set-up to the strand, so timers are created and cancelled where their callbacks run,
 * and then lets two threads run the io_context until it has no work left. The callbacks append to
 * a shared list that has no lock; the test reads it only after both threads are done.
 */
#include "server/core/TimerService.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using server::TimerService;

namespace {

// Two threads run the io_context: only the strand keeps the callbacks apart.
class TimerServiceTest : public ::testing::Test {
protected:
    // The work must be posted before this call, because an io_context with nothing to do returns
    // at once. The 5 s bound ends the run if a repeating timer is never cancelled.
    void RunUntilIdle() {
        std::thread helper([this] { io.run_for(5s); });
        io.run_for(5s);
        helper.join();
    }
    void Record(const std::string& what) {
        EXPECT_TRUE(strand.running_in_this_thread()) << what << " ran off the strand";
        fired.push_back(what);
    }
    std::ptrdiff_t Count(const std::string& what) const {
        return std::count(fired.begin(), fired.end(), what);
    }

    asio::io_context io;
    asio::strand<asio::io_context::executor_type> strand = asio::make_strand(io);
    TimerService timers{strand};
    std::vector<std::string> fired;
    int ticks = 0;
    TimerService::Id clock = 0;
};

} // namespace

TEST_F(TimerServiceTest, FiresInDueOrderOnTheStrandAndRepeatsUntilCancelled) {
    asio::post(strand, [this] {
        timers.After(40ms, [this] { Record("late"); });
        timers.After(10ms, [this] { Record("early"); });
        clock = timers.Every(5ms, [this] {
            Record("tick");
            // The clock cancels itself from within its own callback. `clock` is already set by
            // then, since the first tick cannot enter the strand before the posted set-up leaves
            // it.
            if (++ticks == 3) {
                EXPECT_TRUE(timers.Cancel(clock));
            }
        });
    });
    RunUntilIdle();
    EXPECT_EQ(Count("tick"), 3);
    const auto early = std::find(fired.begin(), fired.end(), "early");
    const auto late = std::find(fired.begin(), fired.end(), "late");
    ASSERT_NE(early, fired.end());
    ASSERT_NE(late, fired.end());
    EXPECT_LT(early, late);
    EXPECT_EQ(timers.pending(), 0u);
}

TEST_F(TimerServiceTest, CancelledTimersNeverFire) {
    asio::post(strand, [this] {
        const auto dropped = timers.After(5ms, [this] { Record("dropped"); });
        timers.After(10ms, [this] {
            Record("first");
            // Cancels the repeating clock and the one-shot timer due in the same round.
            timers.CancelAll();
        });
        timers.After(10ms, [this] { Record("same round"); });
        timers.Every(1ms, [this] { Record("tick"); });
        EXPECT_TRUE(timers.Cancel(dropped));
        EXPECT_FALSE(timers.Cancel(dropped)) << "a cancelled timer is no longer pending";
    });
    RunUntilIdle();
    EXPECT_EQ(Count("dropped"), 0);
    EXPECT_EQ(Count("first"), 1);
    EXPECT_EQ(Count("same round"), 0);
    // Shows that the repeating timer was really running before CancelAll stopped it.
    EXPECT_GT(Count("tick"), 0);
    EXPECT_EQ(fired.back(), "first") << "nothing fires after CancelAll";
    EXPECT_EQ(timers.pending(), 0u);
}
