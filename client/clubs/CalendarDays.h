#pragma once

#include <string>

namespace client {

// Calendar arithmetic of the club statistics' date range.
namespace calendar_days {

bool IsLeapYear(int year);
// Days of `month` (1 to 12) in `year`.
int DaysInMonth(int year, int month);
// The column of the month's 1st in a week that starts on Monday: Monday 0 ... Sunday 6.
int StartingDayIndex(int year, int month);
// "2024/03/07": the date text of the statistics request, whatever the device's locale.
std::string DateText(int year, int month, int day);
// The device's minutes east of UTC on `day` ("2026/02/01"), at its noon: zones change their
// offset at night. The server turns the device's days into UTC times with it. Today's offset
// for a text that is no day.
int UtcOffsetOn(const std::string& day);

} // namespace calendar_days

} // namespace client
