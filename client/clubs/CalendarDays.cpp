#include "client/clubs/CalendarDays.h"

#include "engine/core/DateTime.h"

#include <cstdio>

namespace client::calendar_days {

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int StartingDayIndex(int year, int month) {
    const int sundayFirst = engine::DateTime{year, month, 1}.dayOfWeek();
    return (sundayFirst + 6) % 7;
}

std::string DateText(int year, int month, int day) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", year, month, day);
    return text;
}

} // namespace client::calendar_days
