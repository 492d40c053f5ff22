/*
 * Converts between calendar fields and a single count of milliseconds, and between fields and
 * text. Arithmetic and validation both go through that count: Parse turns its fields into
 * milliseconds and back to see whether the day exists. The parsing helpers consume the front of a
 * shared string_view, so their calls must follow the order of the text, and Parse requires nothing
 * to be left over.
 */
#include "engine/core/DateTime.h"

#include <charconv>
#include <cstdio>

namespace engine {

namespace {

// Days from 0001-01-01 in the proleptic Gregorian calendar (after H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day comes last: January 2024 belongs to 2023.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down: -1 gives
    // era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The 153 formula yields the days before a month counted from March: April gives (153 + 2) / 5
    // = 31.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 306;
}

// Works out to 0: 1 January of year 1 becomes day 306 of year 0, and the function subtracts 306.
const std::int64_t kEpoch = DaysFromCivil(1, 1, 1);

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 306;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Removes the leap days before dividing by 365. The last day of an era, 146096, gives 145999 /
    // 365 = 399, so it stays in the final year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

bool ReadInt(std::string_view& s, std::size_t digits, int& out) {
    if (s.size() < digits)
        return false;
    // The end check demands the full width, so "9:" fails as a two-digit number. The view is then
    // left unmoved, though out may already be written.
    auto [p, ec] = std::from_chars(s.data(), s.data() + digits, out);
    if (ec != std::errc() || p != s.data() + digits)
        return false;
    s.remove_prefix(digits);
    return true;
}

bool Expect(std::string_view& s, std::string_view any) {
    if (s.empty() || any.find(s.front()) == std::string_view::npos)
        return false;
    s.remove_prefix(1);
    return true;
}

bool ReadTime(std::string_view& s, DateTime& t) {
    if (!ReadInt(s, 2, t.hour) || !Expect(s, ":") || !ReadInt(s, 2, t.minute))
        return false;
    // Seconds are optional; a fraction is accepted only after them and must have exactly three
    // digits.
    if (!s.empty() && s.front() == ':') {
        s.remove_prefix(1);
        if (!ReadInt(s, 2, t.second))
            return false;
        if (!s.empty() && s.front() == '.') {
            s.remove_prefix(1);
            if (!ReadInt(s, 3, t.millisecond))
                return false;
        }
    }
    return t.hour < 24 && t.minute < 60 && t.second < 60;
}

} // namespace

std::int64_t DateTime::ToMilliseconds() const {
    const std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpoch;
    // Fields are not range-checked, so an excess carries over: 31 April counts as 1 May.
    return (((days * 24 + hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
}

DateTime DateTime::FromMilliseconds(std::int64_t ms) {
    std::int64_t days = ms / 86400000;
    std::int64_t rest = ms % 86400000;
    // The remainder must not be negative: -1 ms becomes day -1 with 86399999 ms left, the last
    // millisecond of the day before.
    if (rest < 0) {
        rest += 86400000;
        --days;
    }
    DateTime t;
    CivilFromDays(days + kEpoch, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600000);
    t.minute = static_cast<int>(rest / 60000 % 60);
    t.second = static_cast<int>(rest / 1000 % 60);
    t.millisecond = static_cast<int>(rest % 1000);
    return t;
}

int DateTime::dayOfWeek() const {
    // 0001-01-01 was a Monday.
    const std::int64_t days = ToMilliseconds() / 86400000;
    // Day 0 gives 1, Monday; 0001-01-07 is day 6 and gives 7 % 7 = 0, Sunday.
    return static_cast<int>((days + 1) % 7);
}

std::string DateTime::ToString() const {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", year, month, day,
                  hour, minute, second, millisecond);
    return buffer;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    DateTime t;
    std::string_view s = text;
    // A colon in third place marks a time without a date; the date fields keep their defaults.
    if (s.size() >= 3 && s[2] == ':') {
        if (!ReadTime(s, t) || !s.empty())
            return std::nullopt;
        return t;
    }
    if (!ReadInt(s, 4, t.year) || !Expect(s, "-/") || !ReadInt(s, 2, t.month) || !Expect(s, "-/") ||
        !ReadInt(s, 2, t.day))
        return std::nullopt;
    // Day 31 passes here for every month; the round trip below rejects the rest, as 2023-02-29
    // comes back as 1 March.
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31)
        return std::nullopt;
    if (!s.empty()) {
        if (!Expect(s, " T") || !ReadTime(s, t) || !s.empty())
            return std::nullopt;
    }
    // Reject days past the month's end (31 April and the like).
    if (FromMilliseconds(t.ToMilliseconds()).day != t.day)
        return std::nullopt;
    return t;
}

} // namespace engine
