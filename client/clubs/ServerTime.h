#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace client {

// The times the server sends (last login, last played, trade dates) are ISO 8601 in UTC,
// "2026-12-24T16:09:18Z" (docs/protocol.md, "Clubs"); players read them in their own time zone.

// Seconds since 1970-01-01 00:00:00 UTC of an ISO 8601 date-time with a "Z" or "+hh:mm" /
// "-hh:mm" zone and optional fractions of a second; empty for any other text.
std::optional<std::int64_t> ParseServerTime(std::string_view text);

// The time in the device's time zone, "2026/12/24 21:39". An empty text stays empty; a text
// that is not such a time is shown as it came, so nothing the server says is hidden.
std::string LocalTimeText(std::string_view text);

} // namespace client
