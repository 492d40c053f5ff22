/*
 * Checks a queue that calls waiters once their deadlines have passed. Most tests pass invented
 * times straight to CallDue, which calls the due entries and returns how many it called, so no
 * real time has to go by. Recorder waiters write their names to one shared list, which shows the
 * order across waiters. The last test instead runs the io_context and lets the queue's own timer
 * make the call.
 */
#include "realtime/DeadlineQueue.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using realtime::DeadlineQueue;
using Clock = DeadlineQueue::Clock;

namespace {

// Records when it was called, and for which of its entries.
class Recorder : public DeadlineQueue::Waiter {
public:
    // Keeps a reference to the list, so the list must outlive the recorder.
    Recorder(std::string name, std::vector<std::string>& calls)
        : name_(std::move(name)), calls_(calls) {}
    void OnDue(Clock::time_point due) override {
        calls_.push_back(name_);
        dues.push_back(due);
    }
    std::vector<Clock::time_point> dues;

private:
    std::string name_;
    std::vector<std::string>& calls_;
};

// The queue driven by the test's own times; its timer is never run.
class DeadlineQueueTest : public ::testing::Test {
protected:
    std::shared_ptr<Recorder> Waiter(const std::string& name) {
        return std::make_shared<Recorder>(name, calls);
    }

    asio::io_context io;
    // Declared after `io`, whose executor it uses, so it is also destroyed before it. Wakes are
    // rounded to steps of 100 ms.
    DeadlineQueue queue{io.get_executor(), 100ms};
    // A step boundary, so that the rounding below is exact.
    const Clock::time_point t0 = Clock::time_point(1000s);
    std::vector<std::string> calls;
};

} // namespace

TEST_F(DeadlineQueueTest, CallsEachWaiterOnceItsEntryIsDueEarliestFirst) {
    auto a = Waiter("a"), b = Waiter("b"), c = Waiter("c");
    queue.Schedule(c, t0 + 3s);
    queue.Schedule(a, t0 + 1s);
    queue.Schedule(b, t0 + 2s);
    EXPECT_EQ(queue.CallDue(t0 + 999ms), 0u);
    // An entry due exactly at the given time counts as due, so b at 2 s is called together with a.
    EXPECT_EQ(queue.CallDue(t0 + 2s), 2u);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(b->dues, (std::vector<Clock::time_point>{t0 + 2s}));
    EXPECT_EQ(queue.size(), 1u);
    queue.CallDue(t0 + 10s);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(queue.size(), 0u);
    EXPECT_EQ(queue.CallDue(t0 + 20s), 0u) << "an entry is called once";
}

TEST_F(DeadlineQueueTest, AMovedEntryComesOnlyAtItsNewTimeAndARemovedOneNever) {
    auto moved = Waiter("moved"), removed = Waiter("removed");
    queue.Schedule(moved, t0 + 5s);
    // The third argument is the time the entry was scheduled for before; with it the old entry is
    // replaced and not joined by a second one.
    queue.Schedule(moved, t0 + 1s, t0 + 5s);
    queue.Schedule(removed, t0 + 2s);
    queue.Remove(removed.get(), t0 + 2s);
    EXPECT_EQ(queue.size(), 1u);
    queue.CallDue(t0 + 1s);
    // Goes past the old time of 5 s, where an entry left behind would call the waiter again.
    queue.CallDue(t0 + 10s);
    EXPECT_EQ(calls, (std::vector<std::string>{"moved"}));
    EXPECT_EQ(moved->dues, (std::vector<Clock::time_point>{t0 + 1s}));
}

TEST_F(DeadlineQueueTest, AWaiterGoneBeforeItsTimeIsSkipped) {
    auto kept = Waiter("kept");
    // The temporary pointer is the only owner, so the waiter is gone when this statement ends;
    // being queued does not keep it alive.
    queue.Schedule(Waiter("gone"), t0 + 1s);
    queue.Schedule(kept, t0 + 1s);
    EXPECT_EQ(queue.CallDue(t0 + 1s), 1u);
    EXPECT_EQ(calls, (std::vector<std::string>{"kept"}));
}

// Many links due within one step share one wake of the timer, at the step's end.
TEST_F(DeadlineQueueTest, WakesFallOnStepsSoThatNearbyDeadlinesShareOne) {
    std::vector<std::shared_ptr<Recorder>> waiters;
    for (int i = 0; i < 50; ++i) {
        waiters.push_back(Waiter("w"));
        // Deadlines run from 201 to 250 ms, and all round up to the step at 300 ms. Rounding up
        // means that no entry is still early when the wake comes.
        queue.Schedule(waiters.back(), t0 + 201ms + std::chrono::milliseconds(i));
    }
    ASSERT_TRUE(queue.nextWake());
    EXPECT_EQ(*queue.nextWake(), t0 + 300ms);
    EXPECT_EQ(queue.CallDue(t0 + 300ms), 50u);
    EXPECT_FALSE(queue.nextWake()) << "an empty queue does not wake";
    // 700 ms already lies on a step and is not pushed to the next one.
    queue.Schedule(waiters.front(), t0 + 700ms);
    EXPECT_EQ(*queue.nextWake(), t0 + 700ms);
}

// The queue's own timer, run for real: an entry a few milliseconds ahead comes.
TEST_F(DeadlineQueueTest, ItsTimerCallsTheWaiterOnTheExecutor) {
    DeadlineQueue fine(io.get_executor(), 1ms);
    auto waiter = Waiter("timer");
    fine.Schedule(waiter, Clock::now() + 5ms);
    const auto deadline = Clock::now() + 5s;
    // Ends at the first call or after 5 s. Each pass waits 100 ms at most, so a timer that never
    // fires fails the test instead of hanging it.
    while (calls.empty() && Clock::now() < deadline) {
        io.run_one_for(100ms);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"timer"}));
}
