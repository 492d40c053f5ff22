/*
 * Converts between system-clock times and whole-second UTC text; gmtime_r one way and timegm the
 * other keep the server's local time zone out of it.
 */
#include "server/storage/StoredTime.h"

#include <ctime>

namespace server {

std::string FormatStoredTime(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

std::optional<std::chrono::system_clock::time_point> ParseStoredTime(const std::string& text) {
    std::tm utc{};
    const char* end = text.empty() ? nullptr : strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &utc);
    // Text left over after the seconds, such as "Z", makes the value unreadable.
    if (!end || *end != '\0')
        return std::nullopt;
    return std::chrono::system_clock::from_time_t(timegm(&utc));
}

} // namespace server
