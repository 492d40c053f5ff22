/*
 * Fills three drop-down lists and reads the chosen date back from them. Day and year are read from
 * the text of the chosen option, the month from its position, since month names are translated.
 * The day list depends on the other two, so it is rebuilt after they are filled and whenever one
 * of them changes.
 */
#include "client/clubs/DatePicker.h"

#include "client/clubs/CalendarDays.h"
#include "client/services/Localization.h"
#include "engine/ui/Dropdown.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

namespace client {

namespace {

// The order is part of the meaning: month() takes the option's position plus one, so January must
// stay first and December last.
constexpr const char* kMonthKeys[] = {"club_month_jan", "club_month_feb",       "club_month_mar",
                                      "club_month_apr", "club_month_may_short", "club_month_jun",
                                      "club_month_jul", "club_month_aug",       "club_month_sep",
                                      "club_month_oct", "club_month_nov",       "club_month_dec"};

// The number an option's text holds (the day and year lists are numbers).
int OptionNumber(const engine::Ref<engine::Dropdown>& list) {
    // A missing list or a choice outside the options gives 0, which no day option has.
    if (!list || list->value() < 0 ||
        static_cast<std::size_t>(list->value()) >= list->options.size())
        return 0;
    const std::string& text = list->options[static_cast<std::size_t>(list->value())].text;
    int number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

} // namespace

void DatePicker::OnEnable() {
    // The lists must be filled before a choice is made in them. Years run downwards, so the oldest
    // is the last option: 2017 down to 1920 makes 98 options, and index 97 is 1920.
    UpdateAll();
    // It opens on the oldest year, January, the 1st.
    if (yearDropDown)
        yearDropDown->SetValueWithoutNotify(static_cast<int>(yearDropDown->options.size()) - 1);
    if (monthDropdown)
        monthDropdown->SetValueWithoutNotify(0);
    // Year and month were just set without notice, so nothing else would fit the day list to them.
    UpdateDateDropdown();
    if (dateDropdown)
        dateDropdown->SetValueWithoutNotify(0);
    if (monthDropdown)
        monthChanged_ =
            monthDropdown->onValueChanged.Subscribe([this](int) { UpdateDateDropdown(); });
    if (yearDropDown)
        yearChanged_ =
            yearDropDown->onValueChanged.Subscribe([this](int) { UpdateDateDropdown(); });
}

void DatePicker::OnDisable() {
    monthChanged_ = {};
    yearChanged_ = {};
}

int DatePicker::date() const {
    return OptionNumber(dateDropdown);
}

int DatePicker::month() const {
    return monthDropdown ? monthDropdown->value() + 1 : 0;
}

int DatePicker::year() const {
    return OptionNumber(yearDropDown);
}

// The day list comes last because it reads the year and month lists.
void DatePicker::UpdateAll() {
    UpdateYearDropdown();
    UpdateMonthDropdown();
    UpdateDateDropdown();
}

void DatePicker::UpdateYearDropdown() {
    if (!yearDropDown)
        return;
    std::vector<std::string> years;
    for (int y = maxYear; y >= minYear; --y)
        years.push_back(std::to_string(y));
    yearDropDown->ClearOptions();
    yearDropDown->AddOptions(years);
}

void DatePicker::UpdateMonthDropdown() {
    if (!monthDropdown)
        return;
    std::vector<std::string> months;
    for (const char* key : kMonthKeys)
        months.push_back(Localization::GetString(key));
    monthDropdown->ClearOptions();
    monthDropdown->AddOptions(months);
}

void DatePicker::UpdateDateDropdown() {
    if (!dateDropdown)
        return;
    // Read before the options are cleared, so that the choice can be put back into the new list.
    const int chosen = dateDropdown->value();
    const int days = calendar_days::DaysInMonth(year(), month());
    std::vector<std::string> texts;
    for (int d = 1; d <= days; ++d)
        texts.push_back(std::to_string(d));
    dateDropdown->ClearOptions();
    dateDropdown->AddOptions(texts);
    // With the 31st chosen (index 30), a change to April gives 30 days, and the clamp to 0..29
    // selects index 29, the 30th. The inner max keeps the upper bound from falling below 0 when
    // there are no days.
    dateDropdown->SetValueWithoutNotify(std::clamp(chosen, 0, std::max(days - 1, 0)));
}

} // namespace client
