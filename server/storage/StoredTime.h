#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace server {

// The time text the database's rows hold, UTC "YYYY-MM-DD HH:MM:SS" (SQLite's own form, so
// its date functions read it); "" (never) and unreadable text are none.
std::string FormatStoredTime(std::chrono::system_clock::time_point when);
std::optional<std::chrono::system_clock::time_point> ParseStoredTime(const std::string& text);

} // namespace server
