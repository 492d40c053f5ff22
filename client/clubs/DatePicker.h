#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

namespace engine {
class Dropdown;
}

namespace client {

// A date chooser of three drop-down lists (day, month, year). The day list follows the chosen
// month and year. Frame loop only.
class DatePicker : public engine::Component {
public:
    engine::Ref<engine::Dropdown> dateDropdown;
    engine::Ref<engine::Dropdown> monthDropdown;
    engine::Ref<engine::Dropdown> yearDropDown;
    int minYear = 1920;
    int maxYear = 2017;

    // The chosen day of the month, month (1 to 12) and year.
    int date() const;
    int month() const;
    int year() const;

    // Rebuilds the year, month and day lists, in that order.
    void UpdateAll();
    // Every year from maxYear down to minYear.
    void UpdateYearDropdown();
    void UpdateMonthDropdown();
    // The days of the chosen month; the chosen day stays, or becomes the month's last.
    void UpdateDateDropdown();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription monthChanged_;
    engine::Subscription yearChanged_;
};

} // namespace client
