/*
 * Gives the clock's current date in the text form that the club requests use for a day.
 */
#include "client/clubs/CalendarToday.h"

#include "client/clubs/CalendarDays.h"
#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"

namespace client::calendar_days {

std::string TodayText() {
    const engine::DateTime today = engine::Clock::Now();
    return DateText(today.year, today.month, today.day);
}

} // namespace client::calendar_days
