/*
 * Shows one month as a grid of day toggles and publishes the picked day as text. Opening or paging
 * sets `date`, from which PopulateCalendar derives the shown month, year and cells; paging then
 * starts from those stored values. SelectDay reads the day back from the toggle's label, stores it
 * in the static dateToSend and announces it through DateSelected. Awake has to fill gridList
 * first, as the loops over the cells do nothing without it.
 */
#include "client/clubs/CalendarGenerator.h"

#include "client/clubs/CalendarDays.h"
#include "client/clubs/ClubForms.h"
#include "client/services/Localization.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/log/Debug.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <charconv>

namespace client {

std::string CalendarGenerator::dateToSend;
engine::StaticEvent<const std::string&> CalendarGenerator::DateSelected;

namespace {

// The initializer runs for its side effect: it registers a callback that clears the static
// dateToSend, which otherwise outlives any one calendar.
const bool registered = [] {
    engine::ProcessState::Register(&CalendarGenerator::dateToSend,
                                   [] { CalendarGenerator::dateToSend.clear(); });
    return true;
}();

constexpr const char* kMonthKeys[] = {
    "club_month_january",   "club_month_february", "club_month_march",    "club_month_april",
    "club_month_may",       "club_month_june",     "club_month_july",     "club_month_august",
    "club_month_september", "club_month_october",  "club_month_november", "club_month_december"};

engine::Label* DayLabel(engine::Toggle& toggle) {
    return toggle.gameObject()->GetComponentInChildren<engine::Label>(true);
}

void SetDay(engine::Toggle& toggle, const std::string& text, bool usable) {
    if (engine::Label* label = DayLabel(toggle))
        label->text = text;
    toggle.interactable = usable;
}

} // namespace

void CalendarGenerator::Awake() {
    gridList = {week1Days, week2Days, week3Days, week4Days, week5Days, week6Days};
}

void CalendarGenerator::OnDisable() {
    DisableCalender();
}

int CalendarGenerator::GetStartingDayIndex(int shownYear, int shownMonth) {
    return calendar_days::StartingDayIndex(shownYear, shownMonth);
}

std::string CalendarGenerator::GetMonthName(int shownMonth) {
    // Any number outside 1 to 11 gives December, so the index never leaves the table.
    const int index = shownMonth >= 1 && shownMonth <= 11 ? shownMonth - 1 : 11;
    return Localization::GetString(kMonthKeys[index]);
}

void CalendarGenerator::OpenCalendar() {
    date = engine::Clock::Now();
    PopulateCalendar();
    club_forms::SetShown(calendarPanel, true);
    SwitchAllOff();
}

void CalendarGenerator::SwitchAllOff() {
    // Clears the toggles without notifying, so that a reset does not look like a user's pick.
    for (const auto& week : gridList)
        for (const auto& toggle : week)
            if (toggle)
                toggle->SetIsOnWithoutNotify(false);
}

void CalendarGenerator::PopulateCalendar() {
    SwitchAllOff();
    month = date.month;
    year = date.year;
    const engine::DateTime today = engine::Clock::Now();
    const bool currentMonth = month == today.month && year == today.year;
    const int days = calendar_days::DaysInMonth(year, month);
    const int start = GetStartingDayIndex(year, month);
    if (yearText)
        yearText->text = std::to_string(year);
    if (monthText)
        monthText->text = GetMonthName(month);
    // Cell c of the grid (week c / 7, column c % 7) holds day c - start + 1.
    for (std::size_t week = 0; week < gridList.size(); ++week) {
        const int firstCell = static_cast<int>(week) * 7;
        // A week is shown if its first cell comes before the end of the month. With start 5, 30
        // days fill cells 5 to 34 and the sixth week (first cell 35) is hidden; with 31 days it is
        // shown.
        const bool used = firstCell < start + days;
        if (week < weekList.size())
            club_forms::SetShown(weekList[week], used);
        for (std::size_t column = 0; column < gridList[week].size(); ++column) {
            const auto& toggle = gridList[week][column];
            if (!toggle)
                continue;
            const int day = firstCell + static_cast<int>(column) - start + 1;
            // Cells outside the month are blank and disabled. In the current month the days after
            // today are disabled too, while today stays usable.
            if (day < 1 || day > days)
                SetDay(*toggle, "", false);
            else
                SetDay(*toggle, std::to_string(day), !currentMonth || day <= today.day);
        }
    }
}

void CalendarGenerator::ShowMonth(int shownYear, int shownMonth) {
    date = engine::DateTime{shownYear, shownMonth, 1};
    PopulateCalendar();
}

void CalendarGenerator::PreviousMonth() {
    if (month == 1)
        ShowMonth(year - 1, 12);
    else
        ShowMonth(year, month - 1);
}

void CalendarGenerator::NextMonth() {
    const engine::DateTime today = engine::Clock::Now();
    // Paging forward stops at the current month.
    if (month == today.month && year == today.year)
        return;
    if (month == 12)
        ShowMonth(year + 1, 1);
    else
        ShowMonth(year, month + 1);
}

void CalendarGenerator::PreviousYear() {
    ShowMonth(year - 1, month);
}

void CalendarGenerator::NextYear() {
    const engine::DateTime today = engine::Clock::Now();
    if (year == today.year)
        return;
    // Keeps the jump from landing after the current month: from September of last year, when it is
    // now June, it goes to this June.
    if (year + 1 == today.year && month > today.month)
        ShowMonth(today.year, today.month);
    else
        ShowMonth(year + 1, month);
}

void CalendarGenerator::SelectDay() {
    if (!group)
        return;
    const std::vector<engine::Toggle*> on = group->ActiveToggles();
    if (on.empty())
        return;
    const engine::Label* label = DayLabel(*on.front());
    int day = 0;
    // A blank or non-numeric label fails to parse, and nothing is sent.
    if (label == nullptr ||
        std::from_chars(label->text.data(), label->text.data() + label->text.size(), day).ec !=
            std::errc() ||
        day < 1)
        return;
    // Stored before the event fires, so listeners reading the static value see the new date.
    dateToSend = calendar_days::DateText(year, month, day);
    engine::Debug::Log("dateToSend : " + dateToSend);
    DateSelected.Invoke(dateToSend);
    club_forms::SetShown(calendarPanel, false);
}

void CalendarGenerator::DisableCalender() {
    club_forms::SetShown(calendarPanel, false);
}

} // namespace client
