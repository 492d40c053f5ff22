/*
 * Turns ISO 8601 text into seconds since 1970, and those into local display text. The parser walks
 * one index through the text; Digits and Expect advance it only when they succeed, and the first
 * part that fails ends the parse with no value. The checked date becomes a day count, to which the
 * time of day is added and from which the zone offset is taken. The display function returns the
 * original text when parsing or conversion fails.
 */
#include "client/clubs/ServerTime.h"

#include "client/clubs/CalendarDays.h"

#include <cstdio>
#include <ctime>

namespace client {

namespace {

// Reads exactly `count` digits at `at`, moving past them.
std::optional<int> Digits(std::string_view text, std::size_t& at, std::size_t count) {
    // Checked before the loop, so that reading text[at + i] stays inside the view.
    if (at + count > text.size())
        return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    at += count;
    return value;
}

bool Expect(std::string_view text, std::size_t& at, char c) {
    if (at >= text.size() || text[at] != c)
        return false;
    ++at;
    return true;
}

// Days from 1970-01-01 to the civil date (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    // Rounds down for negative years as well: -1 gives era -1, where plain division would give 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year, from 0: 1 March gives 0, and 1 January gives (153 * 10 + 2) / 5
    // = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 puts day 0 at 1970-01-01: era 4 with doe
    // 135080 gives 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

} // namespace

std::optional<std::int64_t> ParseServerTime(std::string_view text) {
    std::size_t at = 0;
    const auto year = Digits(text, at, 4);
    if (!year || !Expect(text, at, '-'))
        return std::nullopt;
    const auto month = Digits(text, at, 2);
    if (!month || *month < 1 || *month > 12 || !Expect(text, at, '-'))
        return std::nullopt;
    const auto day = Digits(text, at, 2);
    if (!day || *day < 1 || *day > calendar_days::DaysInMonth(*year, *month) ||
        !Expect(text, at, 'T'))
        return std::nullopt;
    const auto hour = Digits(text, at, 2);
    if (!hour || *hour > 23 || !Expect(text, at, ':'))
        return std::nullopt;
    const auto minute = Digits(text, at, 2);
    if (!minute || *minute > 59 || !Expect(text, at, ':'))
        return std::nullopt;
    const auto second = Digits(text, at, 2);
    if (!second || *second > 59)
        return std::nullopt;
    // A fraction needs at least one digit after the point; its value is dropped, so the result is
    // in whole seconds.
    if (at < text.size() && text[at] == '.') {
        const std::size_t start = ++at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        if (at == start)
            return std::nullopt;
    }
    int offsetMinutes = 0;
    if (!Expect(text, at, 'Z')) {
        if (at >= text.size() || (text[at] != '+' && text[at] != '-'))
            return std::nullopt;
        const int sign = text[at++] == '-' ? -1 : 1;
        const auto hours = Digits(text, at, 2);
        if (!hours || *hours > 23 || !Expect(text, at, ':'))
            return std::nullopt;
        const auto minutes = Digits(text, at, 2);
        if (!minutes || *minutes > 59)
            return std::nullopt;
        offsetMinutes = sign * (*hours * 60 + *minutes);
    }
    // Anything left after the zone makes the whole text invalid.
    if (at != text.size())
        return std::nullopt;
    const std::int64_t days =
        DaysFromCivil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
    // A zone ahead of UTC shows a later clock, so its offset is subtracted: 21:39:18+05:30 loses
    // 330 minutes and becomes 16:09:18 UTC.
    return days * 86400 + *hour * 3600 + *minute * 60 + *second - offsetMinutes * 60;
}

std::string LocalTimeText(std::string_view text) {
    const std::optional<std::int64_t> seconds = ParseServerTime(text);
    if (!seconds)
        return std::string(text);
    const auto time = static_cast<std::time_t>(*seconds);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr)
        return std::string(text);
    char shown[64];
    std::snprintf(shown, sizeof shown, "%04d/%02d/%02d %02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
    return shown;
}

} // namespace client
