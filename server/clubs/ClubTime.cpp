/*
 * Turns the calendar days a client sends into the UTC text that times are stored as. DayFromWire
 * reads and checks a day; DayStartUtc then gives the moment it begins on a clock with the given
 * offset.
 */
#include "server/clubs/ClubTime.h"

#include "server/storage/StoredTime.h"

#include <chrono>
#include <cstdio>

namespace server::clubs {

std::string NowUtc() {
    return FormatStoredTime(std::chrono::system_clock::now());
}

std::optional<std::chrono::sys_days> DayFromWire(const std::string& text) {
    // Exactly four, two and two digits: no signs, spaces or shorter fields slip through.
    if (text.size() != 10 || text[4] != '/' || text[7] != '/') {
        return std::nullopt;
    }
    // With each of these known to be a digit, the std::stoi calls below cannot throw.
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
    }
    const int year = std::stoi(text.substr(0, 4));
    const unsigned month = static_cast<unsigned>(std::stoi(text.substr(5, 2)));
    const unsigned day = static_cast<unsigned>(std::stoi(text.substr(8, 2)));
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month},
                                           std::chrono::day{day}};
    // The right shape is not enough: 2026/02/30 gets this far and is rejected here.
    if (!date.ok()) {
        return std::nullopt;
    }
    return std::chrono::sys_days{date};
}

std::string DayStartUtc(std::chrono::sys_days day, std::chrono::minutes utcOffset) {
    // Subtracted, because a clock east of UTC reaches midnight earlier: 2026-12-24 at +120 minutes
    // starts at 2026-12-23 22:00:00 UTC.
    const auto start = std::chrono::sys_seconds{day} - utcOffset;
    // floor rounds towards the past even before 1970, so the time of day left over is never
    // negative.
    const auto startDay = std::chrono::floor<std::chrono::days>(start);
    const std::chrono::year_month_day date{startDay};
    const std::chrono::hh_mm_ss clock{start - startDay};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02lld:%02lld:%02lld",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<long long>(clock.hours().count()),
                  static_cast<long long>(clock.minutes().count()),
                  static_cast<long long>(clock.seconds().count()));
    return text;
}

} // namespace server::clubs
