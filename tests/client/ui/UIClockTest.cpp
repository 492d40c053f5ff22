/*
 * Checks the text a clock label shows for a span of time, counting up or down, with hours, minutes
 * or seconds hidden. The engine's virtual clock is pinned at 09:07:03, so each expected text can
 * be worked out by hand. Later tests advance that clock to cover refreshing, stopping, restarting
 * and becoming active.
 */
#include "client/ui/UIClock.h"

#include "engine/core/BuildScope.h"
#include "engine/core/GameObject.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Label.h"

#include <string>

namespace client {
namespace {

using engine::DateTime;

class UIClockTest : public engine::EngineFixture {
protected:
    UIClockTest() {
        engine().virtualClock().SetNow({2024, 3, 5, 9, 7, 3, 0});
        // Keeps the clock from becoming active before its label is assigned.
        engine::BuildScope scope;
        auto* object = engine::GameObject::Create("Clock");
        label = object->AddComponent<engine::Label>();
        clock = object->AddComponent<UIClock>();
        clock->text = label;
    }

    engine::Label* label;
    UIClock* clock;
};

struct FormatCase {
    const char* name;
    DateTime ref;
    bool countdown;
    bool hours, minutes, seconds;
    const char* expected;
};

TEST_F(UIClockTest, ShowsTheSpanUnderEachRule) {
    // A hidden unit folds into the next one shown: from 07:05:00 to 09:07:03 is 2 h 2 min 3 s, so
    // without hours it reads 2 * 60 + 2 = 122 minutes, "122:03". The default reference is the
    // exception: it shows the time of day, so hiding hours gives "07:03" and not "547:03". A span
    // that would be negative shows zeros.
    const FormatCase cases[] = {
        {"DefaultRefCountingUpShowsTimeOfDay", {}, false, true, true, true, "09:07:03"},
        {"DefaultRefKeepsComponentsWithHoursHidden", {}, false, false, true, true, "07:03"},
        {"DefaultRefSecondsOnly", {}, false, false, false, true, "03"},
        {"CountUpFromSetRef", {2024, 3, 5, 7, 5, 0, 0}, false, true, true, true, "02:02:03"},
        {"HoursAreTotalsPastADay", {2024, 3, 4, 8, 0, 0, 0}, false, true, true, true, "25:07:03"},
        {"HiddenHoursFoldIntoMinutes",
         {2024, 3, 5, 7, 5, 0, 0},
         false,
         false,
         true,
         true,
         "122:03"},
        {"HiddenMinutesFoldIntoSeconds",
         {2024, 3, 5, 9, 5, 0, 0},
         false,
         false,
         false,
         true,
         "123"},
        {"CountdownShowsTimeLeft", {2024, 3, 5, 10, 37, 8, 0}, true, true, true, true, "01:30:05"},
        {"PassedCountdownShowsZeros", {2024, 3, 5, 9, 0, 0, 0}, true, true, true, true, "00:00:00"},
        {"CountUpBeforeRefShowsZeros", {2024, 3, 5, 9, 7, 4, 0}, false, true, true, false, "00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock->StartClock(c.ref, c.countdown, c.hours, c.minutes, c.seconds);
        EXPECT_EQ(label->text, c.expected);
    }
}

TEST_F(UIClockTest, RefreshesEachIntervalUntilStopped) {
    clock->StartClock();
    EXPECT_EQ(label->text, "09:07:03");
    AdvanceSeconds(1.1);
    EXPECT_EQ(label->text, "09:07:04");

    clock->StopClock();
    // Stopping stores the current time in refTime, here 1.1 seconds after the start.
    EXPECT_EQ(clock->refTime, (DateTime{2024, 3, 5, 9, 7, 4, 100}));
    // Time goes on while the label stands still.
    AdvanceSeconds(2.0);
    EXPECT_EQ(label->text, "09:07:04");

    // Started again from its own reference, it counts from the moment it was stopped.
    clock->StartClock(clock->refTime);
    // Two seconds have passed since the stop, and they count although the clock was not running.
    EXPECT_EQ(label->text, "00:00:02");
    AdvanceSeconds(65.1, 0.25);
    // 2.0 + 65.1 = 67.1 seconds since the stop, shown as one minute and seven seconds.
    EXPECT_EQ(label->text, "00:01:07");
}

TEST_F(UIClockTest, TestStartsFromTheTestTimeAndReportsAnUnreadableOne) {
    clock->testRefTime = "2024-03-05 09:00:00";
    clock->Test();
    EXPECT_EQ(label->text, "00:07:03");

    // Text that cannot be read as a time is logged, and the label keeps its last value.
    clock->testRefTime = "soon";
    clock->Test();
    EXPECT_TRUE(Logged("cannot read the test time \"soon\""));
    EXPECT_EQ(label->text, "00:07:03");
}

TEST_F(UIClockTest, StartsWhenItBecomesActive) {
    clock->gameObject()->SetActive(false);
    clock->StartClock(DateTime{2024, 3, 5, 9, 7, 0, 0}, false, false, false, true);
    // Blanked so that the text checked below can come only from the activation. It also shows that
    // the choice to hide hours and minutes, made while inactive, still holds.
    label->text = "";
    clock->gameObject()->SetActive(true);
    EXPECT_EQ(label->text, "03");
}

} // namespace
} // namespace client
