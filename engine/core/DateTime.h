#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A length of time in milliseconds, with the components and totals clocks display.
struct TimeSpan {
    std::int64_t milliseconds = 0;

    static TimeSpan FromSeconds(double s) { return {static_cast<std::int64_t>(s * 1000.0)}; }
    // Components (truncated toward zero, like the engine the client code assumes).
    int days() const { return static_cast<int>(milliseconds / 86400000); }
    int hours() const { return static_cast<int>(milliseconds / 3600000 % 24); }
    int minutes() const { return static_cast<int>(milliseconds / 60000 % 60); }
    int seconds() const { return static_cast<int>(milliseconds / 1000 % 60); }
    int millisecondsPart() const { return static_cast<int>(milliseconds % 1000); }
    double totalHours() const { return static_cast<double>(milliseconds) / 3600000.0; }
    double totalMinutes() const { return static_cast<double>(milliseconds) / 60000.0; }
    double totalSeconds() const { return static_cast<double>(milliseconds) / 1000.0; }
    friend auto operator<=>(const TimeSpan&, const TimeSpan&) = default;
};

// A local calendar date and time of day with milliseconds. The default is 0001-01-01 00:00:00.
struct DateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    // Milliseconds since 0001-01-01 00:00:00.000, and back.
    std::int64_t ToMilliseconds() const;
    static DateTime FromMilliseconds(std::int64_t ms);

    DateTime AddMilliseconds(std::int64_t ms) const {
        return FromMilliseconds(ToMilliseconds() + ms);
    }
    DateTime AddSeconds(double s) const {
        return AddMilliseconds(static_cast<std::int64_t>(s * 1000.0));
    }
    // 0 = Sunday.
    int dayOfWeek() const;

    // "yyyy-MM-dd HH:mm:ss.fff".
    std::string ToString() const;
    // Reads "yyyy-MM-dd HH:mm:ss[.fff]" (also with 'T' or '/' separators), "yyyy-MM-dd", or
    // "HH:mm[:ss]" (today's date taken as 0001-01-01). Empty on anything else.
    static std::optional<DateTime> Parse(std::string_view text);

    friend TimeSpan operator-(const DateTime& a, const DateTime& b) {
        return {a.ToMilliseconds() - b.ToMilliseconds()};
    }
    friend bool operator==(const DateTime& a, const DateTime& b) = default;
    friend auto operator<=>(const DateTime& a, const DateTime& b) {
        return a.ToMilliseconds() <=> b.ToMilliseconds();
    }
};

} // namespace engine
