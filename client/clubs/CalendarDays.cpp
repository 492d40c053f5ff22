/*
 * Stateless date helpers: the weekday comes from engine::DateTime, the UTC offset from the C
 * library's local time zone.
 */
#include "client/clubs/CalendarDays.h"

#include "engine/core/DateTime.h"

#include <cstdio>
#include <ctime>

namespace client::calendar_days {

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Returns 0 instead of indexing outside kDays.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int StartingDayIndex(int year, int month) {
    const int sundayFirst = engine::DateTime{year, month, 1}.dayOfWeek();
    // Moves Sunday from first to last: 0 becomes 6, and Monday's 1 becomes 7 % 7 = 0.
    return (sundayFirst + 6) % 7;
}

std::string DateText(int year, int month, int day) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", year, month, day);
    return text;
}

int UtcOffsetOn(const std::string& day) {
    std::tm local{};
    if (std::sscanf(day.c_str(), "%d/%d/%d", &local.tm_year, &local.tm_mon, &local.tm_mday) == 3) {
        local.tm_year -= 1900;
        local.tm_mon -= 1;
        local.tm_hour = 12;
        // Makes mktime work out whether daylight saving applies that day and fill tm_gmtoff
        // accordingly.
        local.tm_isdst = -1;
        if (std::mktime(&local) != -1)
            return static_cast<int>(local.tm_gmtoff / 60);
    }
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}

} // namespace client::calendar_days
