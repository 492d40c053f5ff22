/*
 * Builds a bare date picker with three empty dropdowns and checks how it fills them and keeps them
 * consistent. The fixture wires the picker while its root object is inactive, and each test then
 * activates the root, which is when the lists must appear. Tests drive the dropdowns by zero-based
 * position and read the result back as calendar numbers, so position 0 of the month list is month
 * 1.
 */
#include "client/clubs/DatePicker.h"

#include "client/services/Localization.h"
#include "engine/core/BuildScope.h"
#include "engine/core/GameObject.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Dropdown.h"

#include <gtest/gtest.h>

namespace client {
namespace {

class DatePickerTest : public engine::EngineFixture {
protected:
    void SetUp() override {
        Localization::Ensure();
        root = engine::GameObject::Create("DatePicker");
        // Keeps the picker inactive until its dropdowns are assigned; the tests switch it on
        // themselves.
        root->SetActive(false);
        engine::BuildScope scope;
        picker = root->AddComponent<DatePicker>();
        picker->dateDropdown =
            engine::GameObject::Create("Day", root)->AddComponent<engine::Dropdown>();
        picker->monthDropdown =
            engine::GameObject::Create("Month", root)->AddComponent<engine::Dropdown>();
        picker->yearDropDown =
            engine::GameObject::Create("Year", root)->AddComponent<engine::Dropdown>();
    }

    // Turns a visible text into the position a dropdown's value expects, or -1 when no option has
    // that text. With the default years, "2016" gives 1 because the list runs downwards from 2017.
    int Index(const engine::Ref<engine::Dropdown>& list, const std::string& text) {
        for (std::size_t i = 0; i < list->options.size(); ++i)
            if (list->options[i].text == text)
                return static_cast<int>(i);
        return -1;
    }

    engine::GameObject* root = nullptr;
    DatePicker* picker = nullptr;
};

TEST_F(DatePickerTest, DefaultYearsRunFrom2017DownTo1920AndItOpensOnTheOldest) {
    root->SetActive(true);
    const auto& years = picker->yearDropDown->options;
    // Both ends are included: 2017 - 1920 + 1 = 98.
    ASSERT_EQ(years.size(), 98u);
    EXPECT_EQ(years.front().text, "2017");
    EXPECT_EQ(years.back().text, "1920");
    EXPECT_EQ(picker->monthDropdown->options.size(), 12u);
    EXPECT_EQ(picker->monthDropdown->options[0].text, "Jan");
    EXPECT_EQ(picker->monthDropdown->options[11].text, "Dec");
    EXPECT_EQ(picker->dateDropdown->options.size(), 31u);
    EXPECT_EQ(picker->date(), 1);
    EXPECT_EQ(picker->month(), 1);
    EXPECT_EQ(picker->year(), 1920);
}

TEST_F(DatePickerTest, DayListFollowsTheChosenMonthAndYear) {
    root->SetActive(true);
    // Position 30 is the 31st, a day that none of the February or April cases has.
    picker->dateDropdown->value(30);
    struct Case {
        const char* year;
        int month;
        std::size_t days;
        int chosen;
    };
    // The chosen day stays while the month has it, and becomes the month's last otherwise.
    const Case cases[] = {
        {"2016", 2, 29, 29}, {"2015", 2, 28, 28}, {"2015", 3, 31, 28}, {"2000", 4, 30, 28}};
    // The cases share one picker, so their order matters: 31 drops to 29 in February 2016, then to
    // 28 in 2015, and stays 28 in March and April because a longer month does not bring the old
    // day back.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.year) + "/" + std::to_string(c.month));
        picker->yearDropDown->value(Index(picker->yearDropDown, c.year));
        picker->monthDropdown->value(c.month - 1);
        EXPECT_EQ(picker->dateDropdown->options.size(), c.days);
        EXPECT_EQ(picker->date(), c.chosen);
        EXPECT_EQ(picker->month(), c.month);
    }
}

} // namespace
} // namespace client
