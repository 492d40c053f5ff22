#pragma once

#include <optional>
#include <string>

namespace server::clubs {

// Times as the database keeps them: UTC, "YYYY-MM-DD HH:MM:SS" (SQLite's datetime()).
std::string NowUtc();

// The strftime() pattern of the times clubs send: ISO 8601 in UTC, "2026-12-24T16:05:09Z". The
// stores read their times through it, so that every club answer speaks one format.
inline constexpr const char* kIsoUtc = "%Y-%m-%dT%H:%M:%SZ";

// A day as the client's calendar writes it, "2026/12/24", as the database's "2026-12-24"; only
// days that exist pass.
std::optional<std::string> DayFromWire(const std::string& text);

} // namespace server::clubs
