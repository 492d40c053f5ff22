#include "engine/core/Time.h"

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/testing/EngineFixture.h"

#include <gmock/gmock.h>

using namespace engine;

namespace {

class TimeTest : public EngineFixture {};

TEST_F(TimeTest, ScaledAndUnscaledTimeAdvancePerFrame) {
    StepFrames(2, 0.5);
    Time::timeScale(0.5);
    StepFrames(2, 0.5);
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), 2.0);
    EXPECT_DOUBLE_EQ(Time::time(), 1.5);
    EXPECT_DOUBLE_EQ(Time::deltaTime(), 0.25);
    EXPECT_DOUBLE_EQ(Time::unscaledDeltaTime(), 0.5);
    EXPECT_EQ(Time::frameCount(), 4u);
    Time::timeScale(-1);
    EXPECT_EQ(Time::timeScale(), 0.0);
}

TEST_F(TimeTest, AdvanceSumsExactlyToTheRequestedSeconds) {
    AdvanceSeconds(1.0);
    EXPECT_EQ(Time::frameCount(), 60u);
    EXPECT_DOUBLE_EQ(Time::time(), 1.0);
    AdvanceSeconds(0.25, 0.1);
    EXPECT_EQ(Time::frameCount(), 63u);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 1.25);
}

TEST_F(TimeTest, ClockNowIsTheStartDateTimePlusElapsedRealTime) {
    engine().virtualClock().SetNow({2024, 3, 5, 9, 7, 3, 45});
    Time::timeScale(0);
    StepFrames(3, 0.5);
    EXPECT_EQ(Clock::Now(), (DateTime{2024, 3, 5, 9, 7, 4, 545}));
}

TEST(DateTimeTest, ArithmeticCrossesDaysMonthsAndLeapYears) {
    const DateTime t{2024, 2, 28, 23, 59, 59, 500};
    EXPECT_EQ(t.AddSeconds(1), (DateTime{2024, 2, 29, 0, 0, 0, 500}));
    EXPECT_EQ(t.AddSeconds(86400.5), (DateTime{2024, 3, 1, 0, 0, 0, 0}));
    EXPECT_EQ((DateTime{2023, 12, 31}).AddMilliseconds(86400000), (DateTime{2024, 1, 1}));
    EXPECT_EQ((DateTime{2024, 3, 1} - DateTime{2024, 2, 1}).days(), 29);
    EXPECT_EQ(DateTime{}.ToMilliseconds(), 0);
    EXPECT_EQ((DateTime{2024, 3, 5}).dayOfWeek(), 2); // a Tuesday
}

TEST(DateTimeTest, SpanComponentsAndTotals) {
    const TimeSpan s{(26 * 3600 + 5 * 60 + 7) * 1000LL + 250};
    EXPECT_EQ(s.days(), 1);
    EXPECT_EQ(s.hours(), 2);
    EXPECT_EQ(s.minutes(), 5);
    EXPECT_EQ(s.seconds(), 7);
    EXPECT_DOUBLE_EQ(s.totalSeconds(), 93907.25);
    EXPECT_LT(TimeSpan{-1500}.seconds(), 0);
}

struct ParseCase {
    const char* text;
    std::optional<DateTime> expected;
};

class DateTimeParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DateTimeParseTest, ReadsTheSupportedFormsOnly) {
    EXPECT_EQ(DateTime::Parse(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DateTimeParseTest,
    ::testing::Values(ParseCase{"2024-03-05 09:07:03.045", DateTime{2024, 3, 5, 9, 7, 3, 45}},
                      ParseCase{"2024/03/05T09:07", DateTime{2024, 3, 5, 9, 7, 0, 0}},
                      ParseCase{"2024-03-05", DateTime{2024, 3, 5}},
                      ParseCase{"10:30:15", DateTime{1, 1, 1, 10, 30, 15, 0}},
                      ParseCase{"2024-04-31", std::nullopt}, ParseCase{"2024-13-01", std::nullopt},
                      ParseCase{"25:00", std::nullopt},
                      ParseCase{"2024-03-05 09:07:03 extra", std::nullopt},
                      ParseCase{"", std::nullopt}));

} // namespace
