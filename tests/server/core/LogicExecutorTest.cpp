// The logic strand's executor: work posted runs on the logic's thread; work dispatched from
// another thread runs there at once while the strand is free, and waits its turn, in order,
// while the strand is busy.
#include "server/core/LogicExecutor.h"

#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// One thread runs the io_context and stands for the logic's thread, while the test body acts as
// the other thread. The work guard keeps run() from returning while nothing is queued.
class LogicStrand : public ::testing::Test {
protected:
    void SetUp() override {
        logicThread_ = std::thread([this] { io_.run(); });
    }
    void TearDown() override {
        // run() does not return while the guard exists, so joining first would wait forever.
        work_.reset();
        logicThread_.join();
    }

    std::thread::id LogicThread() const { return logicThread_.get_id(); }

    // Declared before the guard and the strand, which are both built from it.
    asio::io_context io_{1};
    asio::executor_work_guard<asio::io_context::executor_type> work_ = asio::make_work_guard(io_);
    asio::strand<server::LogicExecutor> strand_ = server::MakeLogicStrand(io_);

private:
    std::thread logicThread_;
};

TEST_F(LogicStrand, PostedWorkRunsOnTheLogicsThread) {
    std::promise<std::thread::id> ranOn;
    asio::post(strand_, [&] { ranOn.set_value(std::this_thread::get_id()); });
    auto future = ranOn.get_future();
    ASSERT_EQ(future.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(future.get(), LogicThread());
}

TEST_F(LogicStrand, DispatchedWorkRunsAtOnceOnTheCallersThreadWhileTheStrandIsFree) {
    // A plain variable is enough: on a free strand the handler has finished before dispatch
    // returns.
    std::thread::id ranOn;
    asio::dispatch(strand_, [&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(LogicStrand, DispatchedWorkWaitsForTheBusyStrandAndKeepsItsOrder) {
    std::promise<void> entered;
    std::promise<void> release;
    auto released = release.get_future().share();
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    asio::post(strand_, [&, released] {
        entered.set_value();
        released.wait();
        // Taken only after the wait, so that the test body can lock the mutex while the strand is
        // held.
        std::lock_guard lock(mutex);
        order.push_back(0);
    });
    // Only once the first handler is inside the strand are the dispatches below sure to find it
    // busy.
    entered.get_future().wait();
    for (int i = 1; i <= 3; ++i) {
        asio::dispatch(strand_, [&, i] {
            std::lock_guard lock(mutex);
            order.push_back(i);
            threads.push_back(std::this_thread::get_id());
        });
    }
    {
        std::lock_guard lock(mutex);
        EXPECT_TRUE(order.empty()) << "ran beside the busy strand";
    }
    std::promise<void> done;
    release.set_value();
    // Queued last on the strand, so when it runs the four handlers before it have finished and
    // `order` can be read without the lock.
    asio::post(strand_, [&] { done.set_value(); });
    ASSERT_EQ(done.get_future().wait_for(5s), std::future_status::ready);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    for (const auto& id : threads) {
        EXPECT_EQ(id, LogicThread());
    }
}

TEST_F(LogicStrand, WorkDispatchedInsideTheStrandRunsInPlaceAndPostedWorkAfter) {
    std::vector<int> order;
    // The inner post is queued although it comes first, the inner dispatch runs in place and adds
    // 1, then the outer handler adds 2; 3 follows once that handler has returned.
    asio::dispatch(strand_, [&] {
        asio::post(strand_, [&] { order.push_back(3); });
        asio::dispatch(strand_, [&] { order.push_back(1); });
        order.push_back(2);
    });
    std::promise<void> done;
    asio::post(strand_, [&] { done.set_value(); });
    ASSERT_EQ(done.get_future().wait_for(5s), std::future_status::ready);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

} // namespace
