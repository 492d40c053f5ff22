/*
 * Checks one-shot calls made after a delay, and the shared host object they run on.
 * Delayed::Function takes a callback, optional arguments and a delay, and returns a handle that
 * tells whether the call is still pending and can cancel it. Pending calls depend on the
 * CommonMono host, so a scene change ends them, while a call made afterwards gets a working host
 * again. Time moves only when a test advances it.
 */
#include "client/ui/Delayed.h"

#include "client/ui/CommonMono.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/testing/EngineFixture.h"

#include <string>
#include <vector>

namespace client {
namespace {

class DelayedTest : public engine::EngineFixture {};

TEST_F(DelayedTest, ZeroOrNegativeDelayCallsBeforeReturning) {
    for (float delay : {0.0f, -1.0f}) {
        SCOPED_TRACE(delay);
        int calls = 0;
        auto pending = Delayed::Function([&] { ++calls; }, delay);
        // The call has already happened inside Function, with no frame stepped.
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(pending->cr.running());
        // Cancelling a finished call must do no harm, and the frames after it must not bring a
        // second call.
        pending->CancelAction();
        StepFrames(2);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(DelayedTest, CallsOnceAfterTheDelayOfScaledTimeEvenWhenTheHandleIsDropped) {
    int calls = 0;
    // At double speed the delay of 1 s lasts 0.5 s of advanced time: 0.45 s gives 0.9 scaled, too
    // early, and 0.55 s gives 1.1, past due.
    engine::Time::timeScale(2.0);
    Delayed::Function([&] { ++calls; }, 1.0f);
    AdvanceSeconds(0.45);
    EXPECT_EQ(calls, 0);
    AdvanceSeconds(0.1);
    EXPECT_EQ(calls, 1);
    AdvanceSeconds(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(DelayedTest, CancelBeforeTheDelayPreventsTheCall) {
    int calls = 0;
    auto pending = Delayed::Function([&] { ++calls; }, 0.5f);
    AdvanceSeconds(0.25);
    EXPECT_TRUE(pending->cr.running());
    pending->CancelAction();
    EXPECT_FALSE(pending->cr.running());
    AdvanceSeconds(1);
    EXPECT_EQ(calls, 0);
}

TEST_F(DelayedTest, PassesTheArgumentsCapturedAtCreation) {
    std::vector<std::string> seen;
    std::string name = "seat";
    Delayed::Function<std::string>([&](std::string s) { seen.push_back(s); }, name, 0.1f);
    Delayed::Function<int, std::string>(
        [&](int n, std::string s) { seen.push_back(s + std::to_string(n)); }, 2, "b", 0.1f);
    // The double is cast to int before printing because std::to_string(4.0) would give "4.000000".
    Delayed::Function<int, double, char>(
        [&](int n, double d, char c) {
            seen.push_back(std::to_string(n) + c + std::to_string(static_cast<int>(d)));
        },
        3, 4.0, ':', 0.1f);
    // Changing the variable before the calls are due must not reach them: "seat" was copied when
    // the call was set up. The three equal delays also end in the order of creation.
    name = "changed";
    AdvanceSeconds(0.2);
    EXPECT_EQ(seen, (std::vector<std::string>{"seat", "b2", "3:4"}));
}

TEST_F(DelayedTest, HostIsReusedAndASceneChangeEndsWhatRanOnIt) {
    engine::SceneManager::Register("Next", [] {});
    CommonMono* host = CommonMono::instance();
    EXPECT_EQ(host->name(), "CommonMono");
    EXPECT_EQ(CommonMono::instance(), host);

    int calls = 0;
    auto pending = Delayed::Function([&] { ++calls; }, 0.5f);
    // The load comes before the 0.5 s are up. The old scene's host takes the pending call with it,
    // and the handle must report that it no longer runs.
    engine::SceneManager::LoadScene("Next");
    AdvanceSeconds(1);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(pending->cr.running());

    // No set-up is repeated here: asking for a delay after the load must be enough to obtain a
    // usable host.
    Delayed::Function([&] { ++calls; }, 0.1f);
    AdvanceSeconds(0.2);
    EXPECT_EQ(calls, 1);
}

TEST_F(DelayedTest, AnInactiveHostIsReplaced) {
    CommonMono* first = CommonMono::instance();
    // The first host still exists, merely switched off, so the pointers can be compared. The
    // accessor must look at the active state and not just at whether a host exists.
    first->gameObject()->SetActive(false);
    CommonMono* second = CommonMono::instance();
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->isActiveAndEnabled());
}

} // namespace
} // namespace client
