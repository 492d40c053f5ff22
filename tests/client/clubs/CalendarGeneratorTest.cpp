/*
 * Builds a calendar of six weeks with seven day toggles each, fixes today's date on the virtual
 * clock, and checks which days appear, which can be picked, where navigation stops and what a pick
 * announces. A test sets the date, brings up a month with Show or OpenCalendar, and reads the grid
 * back as text through Weeks. Today bounds both the days and the months, so it has to be set
 * before the month is populated.
 */
#include "client/clubs/CalendarGenerator.h"

#include "client/services/Localization.h"
#include "engine/core/BuildScope.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <gtest/gtest.h>

namespace client {
namespace {

class CalendarGeneratorTest : public engine::EngineFixture {
protected:
    void SetUp() override {
        Localization::Ensure();
        SetToday({2026, 3, 18});
        engine::GameObject* root = engine::GameObject::Create("Calendar");
        engine::BuildScope scope;
        calendar = root->AddComponent<CalendarGenerator>();
        calendar->calendarPanel = engine::GameObject::Create("Panel", root);
        calendar->calendarPanel->SetActive(false);
        calendar->yearText =
            engine::GameObject::Create("Year", root)->AddComponent<engine::Label>();
        calendar->monthText =
            engine::GameObject::Create("Month", root)->AddComponent<engine::Label>();
        calendar->group = root->AddComponent<engine::ToggleGroup>();
        // The group may then have no day on at all, the state in which the picking test first
        // calls SelectDay.
        calendar->group->allowSwitchOff = true;
        std::vector<engine::Ref<engine::Toggle>>* weeks[] = {
            &calendar->week1Days, &calendar->week2Days, &calendar->week3Days,
            &calendar->week4Days, &calendar->week5Days, &calendar->week6Days};
        // Row w of weekList and the matching week list belong together, and each label sits under
        // its toggle, where Weeks looks for it. The fixture leaves gridList alone: it is the
        // calendar's own view of these toggles.
        for (int w = 0; w < 6; ++w) {
            engine::GameObject* week = engine::GameObject::Create("Week" + std::to_string(w),
                                                                  calendar->calendarPanel.get());
            calendar->weekList.push_back(week);
            for (int d = 0; d < 7; ++d) {
                auto* toggle =
                    engine::GameObject::Create("Day", week)->AddComponent<engine::Toggle>();
                engine::GameObject::Create("Label", toggle->gameObject())
                    ->AddComponent<engine::Label>();
                toggle->group(calendar->group.get());
                weeks[w]->push_back(toggle);
            }
        }
    }

    void SetToday(engine::DateTime today) { engine().virtualClock().SetNow(today); }

    // The day labels of the shown weeks, "." for an unusable cell and "x" after a day that
    // cannot be picked.
    std::vector<std::string> Weeks() const {
        // Hidden weeks are left out, so the size of the result is the number of weeks on show. The
        // test reads each week's own active flag, which does not depend on the panel around it
        // being open.
        std::vector<std::string> shown;
        for (std::size_t w = 0; w < 6; ++w) {
            if (!calendar->weekList[w]->activeSelf())
                continue;
            std::string week;
            for (const auto& toggle : calendar->gridList[w]) {
                const std::string& label =
                    toggle->gameObject()->GetComponentInChildren<engine::Label>(true)->text;
                if (!week.empty())
                    week += " ";
                week += label.empty() ? "." : label;
                // A blank cell stays a plain "." whether or not its toggle can be used; the "x"
                // goes to numbered days alone, as in "19x".
                if (!label.empty() && !toggle->interactable)
                    week += "x";
            }
            shown.push_back(week);
        }
        return shown;
    }

    // Populates the month without opening the panel. Only the year and month matter to the
    // callers; the day is simply the first.
    void Show(int year, int month) {
        calendar->date = engine::DateTime{year, month, 1};
        calendar->PopulateCalendar();
    }

    CalendarGenerator* calendar = nullptr;
};

// Columns count from Monday as 0 to Sunday as 6. The weeks needed are the start column plus the
// days of the month, divided by seven and rounded up: March 2026 gives 6 + 31 = 37 cells and so
// six weeks, February 2027 gives 0 + 28 and exactly four.
TEST_F(CalendarGeneratorTest, MonthsFillTheWeeksFromTheColumnOfTheirFirst) {
    struct Case {
        int year;
        int month;
        int start;
        std::size_t weeks;
        std::string last;
    };
    const Case cases[] = {
        // A 1st on a Sunday sits in the last column.
        {2026, 2, 6, 5, "23 24 25 26 27 28 ."},
        // 31 days from a Sunday or a Saturday need all six weeks.
        {2026, 3, 6, 6, "30 31 . . . . ."},
        {2026, 8, 5, 6, "31 . . . . . ."},
        // A leap February.
        {2024, 2, 3, 5, "26 27 28 29 . . ."},
        // 28 days from a Monday: exactly four weeks.
        {2027, 2, 0, 4, "22 23 24 25 26 27 28"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "/" + std::to_string(c.month));
        EXPECT_EQ(CalendarGenerator::GetStartingDayIndex(c.year, c.month), c.start);
        // A today later than every case keeps all the days pickable, so no "x" gets into the
        // expected weeks.
        SetToday({2030, 1, 1});
        Show(c.year, c.month);
        const std::vector<std::string> weeks = Weeks();
        ASSERT_EQ(weeks.size(), c.weeks);
        EXPECT_EQ(weeks.back(), c.last);
        std::string firstWeek;
        for (int i = 0; i < c.start; ++i)
            firstWeek += ". ";
        // Each blank takes two characters, and one more character reaches the first day: a start
        // of 3 compares ". . . 1".
        EXPECT_EQ(weeks.front().substr(0, firstWeek.size() + 1), firstWeek + "1");
    }
}

// March 2026 starts in the last column, so the first row holds only the 1st, the second 2 to 8 and
// the third 9 to 15. Today, the 18th, can still be picked; the 19th is the first that cannot.
// February lies wholly in the past and shows no "x".
TEST_F(CalendarGeneratorTest, OpensOnTheCurrentMonthWhereOnlyDaysUpToTodayCanBePicked) {
    calendar->OpenCalendar();
    EXPECT_TRUE(calendar->calendarPanel->activeSelf());
    EXPECT_EQ(calendar->yearText->text, "2026");
    EXPECT_EQ(calendar->monthText->text, "March");
    const std::vector<std::string> weeks = Weeks();
    ASSERT_EQ(weeks.size(), 6u);
    EXPECT_EQ(weeks[2], "9 10 11 12 13 14 15");
    EXPECT_EQ(weeks[3], "16 17 18 19x 20x 21x 22x");
    calendar->PreviousMonth();
    EXPECT_EQ(calendar->monthText->text, "February");
    EXPECT_EQ(Weeks().back(), "23 24 25 26 27 28 .");
}

// A step that would pass today's month lands on that month instead of being ignored: a year on
// from March 2025, with today in January 2026, shows January 2026. A step that stays within the
// limit keeps its month, so February 2025 goes to February 2026.
TEST_F(CalendarGeneratorTest, NavigationNeverShowsAMonthAfterTheCurrentOne) {
    struct Case {
        const char* name;
        engine::DateTime today;
        int year;
        int month;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*step)(CalendarGenerator&);
        int shownYear;
        int shownMonth;
    };
    const Case cases[] = {
        {"next month of the current month",
         {2026, 3, 18},
         2026,
         3,
         [](CalendarGenerator& g) { g.NextMonth(); },
         2026,
         3},
        {"next month over the year's end",
         {2026, 3, 18},
         2025,
         12,
         [](CalendarGenerator& g) { g.NextMonth(); },
         2026,
         1},
        {"previous month over the year's start",
         {2026, 3, 18},
         2026,
         1,
         [](CalendarGenerator& g) { g.PreviousMonth(); },
         2025,
         12},
        {"next year in the current year",
         {2026, 3, 18},
         2026,
         1,
         [](CalendarGenerator& g) { g.NextYear(); },
         2026,
         1},
        {"next year into a later month",
         {2026, 1, 9},
         2025,
         3,
         [](CalendarGenerator& g) { g.NextYear(); },
         2026,
         1},
        {"next year into an earlier month",
         {2026, 3, 18},
         2025,
         2,
         [](CalendarGenerator& g) { g.NextYear(); },
         2026,
         2},
        {"previous year",
         {2026, 3, 18},
         2026,
         3,
         [](CalendarGenerator& g) { g.PreviousYear(); },
         2025,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetToday(c.today);
        Show(c.year, c.month);
        c.step(*calendar);
        EXPECT_EQ(calendar->year, c.shownYear);
        EXPECT_EQ(calendar->month, c.shownMonth);
    }
}

// December serves as the fallback: 0 and 13 both read as December rather than failing.
TEST_F(CalendarGeneratorTest, MonthNamesOutsideTheYearReadDecember) {
    EXPECT_EQ(CalendarGenerator::GetMonthName(1), "January");
    EXPECT_EQ(CalendarGenerator::GetMonthName(11), "November");
    EXPECT_EQ(CalendarGenerator::GetMonthName(0), "December");
    EXPECT_EQ(CalendarGenerator::GetMonthName(13), "December");
}

TEST_F(CalendarGeneratorTest, PickingADayAnnouncesItsDateAndClosesTheCalendar) {
    std::vector<std::string> announced;
    // DateSelected belongs to the class, not to this calendar. The subscription is declared after
    // the vector its callback writes to, so it is destroyed first.
    auto subscription = CalendarGenerator::DateSelected.Subscribe(
        [&](const std::string& date) { announced.push_back(date); });
    calendar->OpenCalendar();
    // With no day on, SelectDay announces nothing and leaves the panel open.
    calendar->SelectDay();
    EXPECT_TRUE(announced.empty());
    EXPECT_TRUE(calendar->calendarPanel->activeSelf());

    calendar->PreviousMonth();
    // February 2026 has only the 1st in row 0, so row 1 starts with the 2nd and its index 2 is the
    // 4th. The announced date pads month and day to two digits.
    calendar->gridList[1][2]->isOn(true);
    calendar->SelectDay();
    EXPECT_EQ(announced, (std::vector<std::string>{"2026/02/04"}));
    EXPECT_EQ(CalendarGenerator::dateToSend, "2026/02/04");
    EXPECT_TRUE(Logged("dateToSend : 2026/02/04"));
    EXPECT_FALSE(calendar->calendarPanel->activeSelf());
}

} // namespace
} // namespace client
