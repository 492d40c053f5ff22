#pragma once

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticEvent.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Label;
class Toggle;
class ToggleGroup;
} // namespace engine

namespace client {

// A month calendar for picking the first day of the club statistics' range. It never shows a
// month after the current one, and in the current month the days after today cannot be
// picked. Weeks start on Monday. Frame loop only.
class CalendarGenerator : public engine::Component {
public:
    engine::Ref<engine::GameObject> calendarPanel;
    // The six week rows.
    std::vector<engine::Ref<engine::GameObject>> weekList;
    // Seven day toggles per week, Monday first, each with a label among its children.
    std::vector<engine::Ref<engine::Toggle>> week1Days, week2Days, week3Days, week4Days, week5Days,
        week6Days;
    engine::Ref<engine::Label> yearText;
    engine::Ref<engine::Label> monthText;
    // The group of all day toggles (switching off allowed).
    engine::Ref<engine::ToggleGroup> group;

    // The six day lists in week order.
    std::vector<std::vector<engine::Ref<engine::Toggle>>> gridList;
    // The shown month's reference date, and its month and year.
    engine::DateTime date;
    int month = 1;
    int year = 1;

    // The last picked date text ("2024/03/07").
    static std::string dateToSend;
    // Raised with the picked date text.
    static engine::StaticEvent<const std::string&> DateSelected;

    // Opens on the current month.
    void OpenCalendar();
    void NextMonth();
    void PreviousMonth();
    void NextYear();
    void PreviousYear();
    // Picks the day whose toggle is on; nothing when none is.
    void SelectDay();
    void DisableCalender();
    // Builds the reference date's month.
    void PopulateCalendar();

    // The column of the month's 1st: Monday 0 ... Sunday 6.
    static int GetStartingDayIndex(int year, int month);
    // "January" ... "November"; any other number "December".
    static std::string GetMonthName(int month);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void ShowMonth(int shownYear, int shownMonth);
    void SwitchAllOff();
};

} // namespace client
