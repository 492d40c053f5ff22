#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace server::clubs {

// Times as the database keeps them: UTC, "YYYY-MM-DD HH:MM:SS" (SQLite's datetime()).
std::string NowUtc();

// The strftime() pattern of the times clubs send: ISO 8601 in UTC, "2026-12-24T16:05:09Z". The
// stores read their times through it, so that every club answer speaks one format.
inline constexpr const char* kIsoUtc = "%Y-%m-%dT%H:%M:%SZ";

// A day as the client's calendar writes it, "2026/12/24"; only days that exist pass.
std::optional<std::chrono::sys_days> DayFromWire(const std::string& text);

// How far a device's clock may be from UTC, either way: the world's zones span -12h to +14h.
inline constexpr std::chrono::minutes kMostUtcOffset{14 * 60};

// The UTC time, as the database keeps times, at which `day` of a clock `utcOffset` east of UTC
// starts.
std::string DayStartUtc(std::chrono::sys_days day, std::chrono::minutes utcOffset);

} // namespace server::clubs
