/*
 * Checks a clock that runs actions at set times, down to the second. Events go into the static
 * list allEvents, and hourlyEventIndexes holds the positions in it of those due soon, which the
 * ticks work from. The first AddEvent also creates the host object. Tests set the virtual time
 * first, add events relative to it, then advance and compare the names that the actions recorded.
 */
#include "client/ui/GameClock.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/EngineFixture.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace client {
namespace {

using engine::DateTime;

class GameClockTest : public engine::EngineFixture {
protected:
    void SetNow(DateTime now) { engine().virtualClock().SetNow(now); }
    // Ticks land just after each second; frames of a quarter second keep long runs short.
    void Advance(double seconds) { AdvanceSeconds(seconds, 0.25); }

    std::vector<std::string> fired;
    // Makes an action that appends its name to fired, so that the order of the calls can be
    // compared. The name is copied because the action runs long after Record has returned.
    std::function<void()> Record(std::string name) {
        return [this, name] { fired.push_back(name); };
    }
};

TEST_F(GameClockTest, FiresAtItsSecondAndRemovesTheEvent) {
    SetNow({2024, 3, 5, 10, 15, 20, 250});
    // Five seconds after 10:15:20.250 is 10:15:25.250: the milliseconds are kept.
    GameClock::AddEvent({GameClock::GetFutureTime(5), Record("due")});
    EXPECT_EQ(GameClock::allEvents.front().invokeTime, (DateTime{2024, 3, 5, 10, 15, 25, 250}));
    EXPECT_TRUE(GameClock::instantiated);
    ASSERT_NE(engine::GameObject::Find("GameClock"), nullptr);

    // Now 10:15:24.750, just short of the event's second; one more second gives 10:15:25.750, past
    // it.
    Advance(4.5);
    EXPECT_TRUE(fired.empty());
    Advance(1);
    EXPECT_EQ(fired, std::vector<std::string>{"due"});
    EXPECT_TRUE(GameClock::allEvents.empty());
    EXPECT_TRUE(GameClock::hourlyEventIndexes.empty());
}

TEST_F(GameClockTest, AThrowingActionIsSwallowedAndStillRemoved) {
    SetNow({2024, 3, 5, 10, 15, 20, 0});
    GameClock::AddEvent({GameClock::GetFutureTime(2), [] { throw std::runtime_error("boom"); }});
    // Due in the same second as the throwing action, so the exception must not stop the rest of
    // that tick.
    GameClock::AddEvent({GameClock::GetFutureTime(2), Record("after")});
    Advance(3);
    EXPECT_EQ(fired, std::vector<std::string>{"after"});
    EXPECT_TRUE(GameClock::allEvents.empty());
    EXPECT_TRUE(Logged("Clock event failed: boom"));
}

TEST_F(GameClockTest, AnActionMayRemoveTheOtherDueEvent) {
    SetNow({2024, 3, 5, 10, 15, 20, 0});
    // Index 1 is "second" only while the running event still holds index 0. If the clock removed
    // an event before calling its action, index 1 would be "later", and this test would fail. The
    // clock must also not run an event that was removed during the same tick.
    GameClock::AddEvent({GameClock::GetFutureTime(2), [this] {
                             fired.push_back("first");
                             GameClock::RemoveEvent(1);
                         }});
    GameClock::AddEvent({GameClock::GetFutureTime(2), Record("second")});
    GameClock::AddEvent({GameClock::GetFutureTime(9), Record("later")});
    Advance(3);
    EXPECT_EQ(fired, std::vector<std::string>{"first"});
    ASSERT_EQ(GameClock::allEvents.size(), 1u);
    // 3 + 7 = 10 s in all, past the 9 s of "later", whose position in the list has moved since it
    // was added.
    Advance(7);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "later"}));
}

TEST_F(GameClockTest, HourlyListHoldsOnlyEventsDueWithin65Minutes) {
    SetNow({2024, 3, 5, 10, 58, 0, 0});
    // Measured from 10:58:00, index 0 is already past, index 1 is 65.5 minutes ahead, index 2 is
    // 64 minutes 59 seconds ahead and index 3 one second. Only the last two belong in the hourly
    // list.
    GameClock::AddEvent({DateTime{2024, 3, 5, 10, 57, 59, 0}, Record("past")});
    GameClock::AddEvent({DateTime{2024, 3, 5, 12, 3, 30, 0}, Record("65.5 minutes")});
    GameClock::AddEvent({DateTime{2024, 3, 5, 12, 2, 59, 0}, Record("just within")});
    GameClock::AddEvent({DateTime{2024, 3, 5, 10, 58, 1, 0}, Record("next second")});
    EXPECT_EQ(GameClock::hourlyEventIndexes, (std::vector<int>{2, 3}));
    Advance(1.5);
    EXPECT_EQ(fired, std::vector<std::string>{"next second"});
    // Index 3 was the last entry, so removing it leaves the other indexes as they were.
    EXPECT_EQ(GameClock::hourlyEventIndexes, (std::vector<int>{2}));

    // The change of hour rebuilds the list and brings the far event within reach.
    Advance(120);
    // The time is now 11:00:01.5, and 12:03:30 was 63.5 minutes away when the hour changed. The
    // past event still holds index 0 without having fired.
    EXPECT_EQ(GameClock::lastUpdatedHour, 11);
    EXPECT_EQ(GameClock::hourlyEventIndexes, (std::vector<int>{1, 2}));
}

TEST_F(GameClockTest, AnEventOnTheHourFiresAndOneAnHourAheadDoesNotFireEarly) {
    SetNow({2024, 3, 5, 10, 59, 58, 0});
    GameClock::AddEvent({DateTime{2024, 3, 5, 11, 0, 0, 0}, Record("on the hour")});
    // The run ends at 11:00:02 and so passes 11:00:01, which has the same minute and second as
    // this event. The hour has to be compared too.
    GameClock::AddEvent({DateTime{2024, 3, 5, 12, 0, 1, 0}, Record("next hour")});
    // Frames of 0.3 s: the tick of 11:00:00 runs at 11:00:00.200, after the event's instant.
    AdvanceSeconds(4, 0.3);
    EXPECT_EQ(fired, std::vector<std::string>{"on the hour"});
    EXPECT_EQ(GameClock::allEvents.size(), 1u);
}

TEST_F(GameClockTest, TheHostSurvivesSceneLoads) {
    engine::SceneManager::Register("Lobby", [] {});
    SetNow({2024, 3, 5, 10, 0, 0, 0});
    GameClock::AddEvent({GameClock::GetFutureTime(3), Record("after load")});
    // Loaded before the event is due: both the host and the waiting event must outlast the old
    // scene.
    engine::SceneManager::LoadScene("Lobby");
    Advance(4);
    EXPECT_EQ(fired, std::vector<std::string>{"after load"});
}

} // namespace
} // namespace client
