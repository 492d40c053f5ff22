/*
 * Checks how routines built on C++ coroutines start, wait, resume and stop. A test passes a
 * routine to a Host component, which starts it and returns a Coroutine handle that turns false
 * once the routine is over. The first step runs inside that call; later steps run when frames are
 * stepped, after the Update hooks, as soon as the awaited condition holds. A routine belongs to
 * the component that started it and ends when that component is disabled, deactivated or
 * destroyed, which also destroys the locals in its frame.
 */
#include "engine/core/Routine.h"

#include "engine/core/BuildScope.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/EngineFixture.h"

#include <functional>
#include <gmock/gmock.h>
#include <stdexcept>

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Runs whatever routine a test hands it.
struct Host : Component {
    // Hands the routine over to the engine, which keeps its frame from then on; the returned
    // handle only observes it.
    Coroutine Run(Routine r) { return StartCoroutine(std::move(r)); }
};

// Counts into a flag when destroyed, to see a stopped routine's locals go away.
struct Guard {
    int* destroyed;
    ~Guard() { ++*destroyed; }
};

class RoutineTest : public EngineFixture {
protected:
    // Shuts the engine down while steps still exists, since components and routines hold pointers
    // to it.
    ~RoutineTest() override { ShutdownEngine(); }
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<std::string> steps;
};

TEST_F(RoutineTest, FirstStepRunsInsideStartCoroutine) {
    // State comes in as parameters and not as captures. Parameters are copied into the coroutine's
    // frame, while captures stay in the lambda object, which may be gone by the time the routine
    // resumes.
    auto body = [](std::vector<std::string>* s) -> Routine {
        s->push_back("first");
        co_await NextFrame{};
        s->push_back("second");
    };
    Coroutine cr = host->Run(body(&steps));
    EXPECT_THAT(steps, ElementsAre("first"));
    EXPECT_TRUE(cr.running());
    StepFrames(1);
    EXPECT_THAT(steps, ElementsAre("first", "second"));
    EXPECT_FALSE(cr);
}

TEST_F(RoutineTest, RoutineWithoutAWaitEndsAtOnce) {
    auto body = [](int* n) -> Routine {
        ++*n;
        // This keyword is what makes the lambda a coroutine, as it awaits nothing. The routine is
        // over before Run returns, so the handle is already false.
        co_return;
    };
    int n = 0;
    Coroutine cr = host->Run(body(&n));
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(cr);
}

// For game time resumeAt is wait divided by scale, so a wait of 1 at scale 0.5 lasts 2 real
// seconds. For real time it equals wait, even at scale 0, where game time stands still.
struct TimedCase {
    const char* name;
    bool realtime;
    double scale;
    double wait;
    double resumeAt; // seconds of real time after which the routine has resumed
};

class TimedWaitTest : public RoutineTest, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(TimedWaitTest, ResumesWhenItsClockReachesTheWait) {
    const TimedCase c = GetParam();
    Time::timeScale(c.scale);
    bool done = false;
    auto body = [](bool realtime, double wait, bool* flag) -> Routine {
        if (realtime)
            co_await WaitForSecondsRealtime{wait};
        else
            co_await WaitForSeconds{wait};
        *flag = true;
    };
    host->Run(body(c.realtime, c.wait, &done));
    // Frames of 0.1 s: check just before and just after the expected moment.
    const int framesBefore = static_cast<int>(c.resumeAt / 0.1 + 0.5) - 1;
    // Adding 0.5 rounds the division to the nearest frame. 0.3 / 0.1 comes out just under 3 and
    // would be cut to 2; rounded it is 3, so 2 frames run here and the next one must finish the
    // wait. For the zero wait no frame runs, which shows that the routine is still suspended right
    // after it starts.
    StepFrames(framesBefore, 0.1);
    EXPECT_FALSE(done);
    StepFrames(1, 0.1);
    EXPECT_TRUE(done);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, TimedWaitTest,
    ::testing::Values(TimedCase{"GameTimeAtNormalSpeed", false, 1.0, 1.0, 1.0},
                      TimedCase{"GameTimeAtHalfSpeed", false, 0.5, 1.0, 2.0},
                      TimedCase{"GameTimeAtDoubleSpeed", false, 2.0, 1.0, 0.5},
                      TimedCase{"RealTimeIgnoresHalfSpeed", true, 0.5, 1.0, 1.0},
                      TimedCase{"RealTimeIgnoresPause", true, 0.0, 0.3, 0.3},
                      TimedCase{"ZeroWaitLastsOneFrame", false, 1.0, 0.0, 0.1}),
    [](const auto& info) { return std::string(info.param.name); });

// The condition is not tried when the routine starts, which is why the count is 0 before any
// frame. Three frames give three checks, and the fourth finds it true and resumes the routine in
// the same frame.
TEST_F(RoutineTest, WaitUntilIsCheckedOncePerFrame) {
    int checks = 0;
    bool open = false;
    bool done = false;
    auto body = [](int* c, bool* o, bool* d) -> Routine {
        co_await WaitUntil{[c, o] {
            ++*c;
            return *o;
        }};
        *d = true;
    };
    host->Run(body(&checks, &open, &done));
    EXPECT_EQ(checks, 0);
    StepFrames(3);
    EXPECT_EQ(checks, 3);
    open = true;
    StepFrames(1);
    EXPECT_TRUE(done);
}

// Awaiting a routine runs its first step at once, within the step of the parent. When the inner
// one ends, the outer one goes on in the same frame, so nesting costs no extra frame.
TEST_F(RoutineTest, NestedRoutineRunsToCompletionInsideItsParent) {
    auto inner = [](std::vector<std::string>* s) -> Routine {
        s->push_back("inner start");
        co_await NextFrame{};
        s->push_back("inner end");
    };
    // The captured copy of inner is read while outer is still in scope, as the first step runs
    // inside Run below.
    auto outer = [inner](std::vector<std::string>* s) -> Routine {
        s->push_back("outer start");
        co_await inner(s);
        s->push_back("outer end");
    };
    host->Run(outer(&steps));
    EXPECT_THAT(steps, ElementsAre("outer start", "inner start"));
    StepFrames(1);
    EXPECT_THAT(steps, ElementsAre("outer start", "inner start", "inner end", "outer end"));
}

// A value completed later from the frame loop, awaited through ready()/result().
struct Pending {
    bool done = false;
    int value = 0;
    bool ready() const { return done; }
    int result() const { return value; }
};

TEST_F(RoutineTest, AnythingWithReadyIsPolledAndGivesItsResult) {
    Pending p;
    int got = 0;
    // Awaits the caller's own object, so changes the test makes to p later are seen by the poll. p
    // must therefore outlive the wait.
    auto body = [](Pending* pending, int* out) -> Routine { *out = co_await *pending; };
    host->Run(body(&p, &got));
    StepFrames(2);
    EXPECT_EQ(got, 0);
    p.value = 42;
    p.done = true;
    StepFrames(1);
    EXPECT_EQ(got, 42);
}

// One way to end a routine. Each case receives both the host and the handle and uses the one it
// needs.
struct StopCase {
    const char* name;
    std::function<void(Host*, Coroutine)> stop;
};

class StopTest : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, StoppingDestroysTheFrameAndItsLocals) {
    int destroyed = 0;
    bool reachedEnd = false;
    auto body = [](int* d, bool* end) -> Routine {
        Guard g{d};
        // Long enough that the routine is still waiting when the case stops it.
        co_await WaitForSeconds{10};
        *end = true;
    };
    Coroutine cr = host->Run(body(&destroyed, &reachedEnd));
    StepFrames(1);
    GetParam().stop(host, cr);
    // Gives the case that uses Destroy a frame in which to take effect; the others have stopped by
    // then. The guard must have gone off once, neither leaked nor destroyed twice.
    StepFrames(2);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(reachedEnd);
    EXPECT_FALSE(cr);
    // Passes the end of the 10 second wait, so a routine that had only been forgotten by its
    // handle would show itself here.
    AdvanceSeconds(11);
    EXPECT_FALSE(reachedEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, StopTest,
    ::testing::Values(
        StopCase{"StopCoroutine", [](Host* h, Coroutine c) { h->StopCoroutine(c); }},
        StopCase{"StopAllCoroutines", [](Host* h, Coroutine) { h->StopAllCoroutines(); }},
        StopCase{"ObjectDeactivated",
                 [](Host* h, Coroutine) { h->gameObject()->SetActive(false); }},
        StopCase{"ParentDeactivated",
                 [](Host* h, Coroutine) {
                     GameObject* parent = GameObject::Create("parent");
                     // The host's own active flag stays on; it becomes inactive through its parent
                     // alone.
                     h->gameObject()->SetParent(parent);
                     parent->SetActive(false);
                 }},
        StopCase{"ComponentDisabled", [](Host* h, Coroutine) { h->enabled(false); }},
        StopCase{"ObjectDestroyed", [](Host* h, Coroutine) { Destroy(h->gameObject()); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A coroutine's frame cannot be destroyed while its code is running. The stop therefore takes hold
// when the routine next suspends, and the frames stepped afterwards must not resume it.
TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectStopsAtItsNextWait) {
    int destroyed = 0;
    bool after = false;
    auto body = [](Host* h, int* d, bool* a) -> Routine {
        Guard g{d};
        co_await NextFrame{};
        h->gameObject()->SetActive(false);
        *a = true; // the current step finishes
        co_await NextFrame{};
        *a = false;
    };
    host->Run(body(host, &destroyed, &after));
    StepFrames(3);
    EXPECT_TRUE(after);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(RoutineTest, AwakeMayStartARoutine) {
    struct Starter : Component {
        bool ticked = false;
        // A member coroutine that uses this. That holds up because a routine does not outlive the
        // component it runs on.
        Routine Tick() {
            co_await NextFrame{};
            ticked = true;
        }
        // Awake comes before OnEnable, so the engine has to accept a routine from a component that
        // is not enabled yet.
        void Awake() override { StartCoroutine(Tick()); }
    };
    auto* s = GameObject::Create("starter")->AddComponent<Starter>();
    StepFrames(1);
    EXPECT_TRUE(s->ticked);
}

TEST_F(RoutineTest, RoutineStartedInABuilderStopsIfItsObjectIsHiddenBeforeTheScopeCloses) {
    int destroyed = 0;
    auto body = [](int* d) -> Routine {
        Guard g{d};
        co_await WaitForSeconds{10};
    };
    Coroutine cr;
    {
        BuildScope scope;
        auto* h = GameObject::Create("built")->AddComponent<Host>();
        // The routine starts although Awake and OnEnable are still held back by the scope.
        cr = h->Run(body(&destroyed));
        EXPECT_TRUE(cr);
        // The component has not been enabled yet, so the routine cannot depend on an OnDisable to
        // end it. It must be over once the scope has closed, without a frame being stepped.
        h->gameObject()->SetActive(false);
    }
    EXPECT_FALSE(cr);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(RoutineTest, StartingOnAnInactiveComponentIsRefused) {
    host->gameObject()->SetActive(false);
    bool ran = false;
    auto body = [](bool* r) -> Routine {
        *r = true;
        co_return;
    };
    // Creating a Routine runs none of its code; the body starts in StartCoroutine. A refused start
    // therefore leaves ran false and gives back an empty handle.
    Coroutine cr = host->Run(body(&ran));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(cr);
    EXPECT_TRUE(Logged("Coroutine couldn't be started"));
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithALogLine) {
    auto body = []() -> Routine {
        co_await NextFrame{};
        // Thrown on a resume from the frame loop, so it must be caught there and must not come out
        // of StepFrames.
        throw std::runtime_error("boom");
    };
    Coroutine cr = host->Run(body());
    StepFrames(1);
    EXPECT_FALSE(cr);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "boom"));
}

TEST_F(RoutineTest, RoutinesResumeAfterUpdateInTheSameFrame) {
    struct Ticker : Component {
        std::vector<std::string>* s;
        explicit Ticker(std::vector<std::string>* x) : s(x) {}
        void Update() override { s->push_back("update"); }
    };
    GameObject::Create("t")->AddComponent<Ticker>(&steps);
    auto body = [](std::vector<std::string>* s) -> Routine {
        co_await NextFrame{};
        s->push_back("routine");
    };
    host->Run(body(&steps));
    StepFrames(1);
    EXPECT_THAT(steps, ElementsAre("update", "routine"));
}

} // namespace
