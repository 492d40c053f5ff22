#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace server::rewards {

// The accounts' time text, UTC "YYYY-MM-DD HH:MM:SS"; "" (never) and unreadable text are none.
std::string FormatUtc(std::chrono::system_clock::time_point when);
std::optional<std::chrono::system_clock::time_point> ParseUtc(const std::string& text);

} // namespace server::rewards
