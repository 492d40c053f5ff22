/*
 * Checks the countdown to the next daily reward, first its text format alone and then the
 * component writing into a label on the virtual clock. Begin takes the minutes already passed, and
 * the label shows what is left of a day.
 */
#include "client/rewards/DayCountdown.h"

#include "engine/core/GameObject.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

namespace client {
namespace {

class DayCountdownTest : public engine::EngineFixture {
protected:
    // Also sets label, so a test calls this before reading it. The text "before" reveals whether
    // the countdown has written anything.
    DayCountdown* Make() {
        engine::GameObject* object = engine::GameObject::Create("Countdown");
        label = object->AddComponent<engine::Label>();
        label->text = "before";
        auto* countdown = object->AddComponent<DayCountdown>();
        countdown->target = label;
        return countdown;
    }
    engine::Label* label = nullptr;
};

TEST(DayCountdownFormat, WritesHoursMinutesAndSecondsWrappingAtADay) {
    EXPECT_EQ(DayCountdown::Format(23 * 3600 + 29 * 60 + 59.9), "23:29:59");
    EXPECT_EQ(DayCountdown::Format(24 * 3600 + 30 * 60), "00:30:00");
    EXPECT_EQ(DayCountdown::Format(0.4), "00:00:00");
    EXPECT_EQ(DayCountdown::Format(-3), "00:00:00");
}

TEST_F(DayCountdownTest, CountsADayLessTheMinutesDownToZero) {
    DayCountdown* countdown = Make();
    // 1440 - 30 minutes leaves 23:30:00; half a second later 23:29:59.5 is cut down to 23:29:59,
    // not rounded.
    countdown->Begin(30);
    StepFrames(1, 0.5);
    EXPECT_EQ(label->text, "23:29:59");
    countdown->Begin(1439);
    StepFrames(1, 0.5);
    EXPECT_EQ(label->text, "00:00:59");
    AdvanceSeconds(60.0, 0.25);
    EXPECT_EQ(label->text, "00:00:00");
    EXPECT_FALSE(countdown->running());
    AdvanceSeconds(5.0);
    EXPECT_EQ(label->text, "00:00:00");
}

TEST_F(DayCountdownTest, ADayOrMoreEndsAtOnceWritingNothing) {
    DayCountdown* countdown = Make();
    // 1440 minutes is the whole day, so nothing remains to count.
    countdown->Begin(1440);
    StepFrames(3);
    EXPECT_FALSE(countdown->running());
    EXPECT_EQ(label->text, "before");
}

} // namespace
} // namespace client
