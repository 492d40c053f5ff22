/*
 * Checks the two steps from a server timestamp to the text a player sees: parsing ISO 8601 into
 * seconds since 1970, and formatting those in the local time zone. Parsing is strict and yields no
 * value on failure, while formatting hands back text it cannot parse unchanged.
 */
#include "client/clubs/ServerTime.h"

#include "ClubsFixture.h"

#include <gtest/gtest.h>

namespace client {
namespace {

TEST(ServerTimeTest, ReadsIso8601WithItsZone) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> seconds;
    };
    // The zone offset is subtracted: 21:39:18+05:30 and 11:09:18-05:00 are both 16:09:18 UTC.
    // Fractions are dropped. A missing zone, hour 24, trailing text or 29 February 2025 gives no
    // value.
    const Case cases[] = {
        {"1970-01-01T00:00:00Z", 0},
        {"2026-12-24T16:09:18Z", 1798128558},
        {"2026-12-24T16:09:18.250Z", 1798128558},
        {"2026-12-24T21:39:18+05:30", 1798128558},
        {"2026-12-24T11:09:18-05:00", 1798128558},
        {"2024-02-29T00:00:00Z", 1709164800},
        {"2025-02-29T00:00:00Z", std::nullopt},
        {"2026-12-24 16:09:18", std::nullopt},
        {"2026-12-24T16:09:18", std::nullopt},
        {"2026-12-24T24:00:00Z", std::nullopt},
        {"2026-12-24T16:09:18Zjunk", std::nullopt},
        {"yesterday", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseServerTime(c.text), c.seconds);
    }
}

TEST(ServerTimeTest, ShowsTheTimeInThePlayersZoneAndOtherTextsAsTheyCame) {
    struct Case {
        const char* zone;
        const char* text;
        const char* shown;
    };
    // New York is four hours behind UTC in July and five in December, so 03:30 becomes 23:30 or
    // 22:30 the day before. Seconds are cut, not rounded.
    const Case cases[] = {
        {"IST-5:30", "2026-12-24T18:45:00Z", "2026/12/25 00:15"},
        {"UTC0", "2026-12-24T18:45:59Z", "2026/12/24 18:45"},
        {"EST5EDT,M3.2.0,M11.1.0", "2026-07-01T03:30:00Z", "2026/06/30 23:30"},
        {"EST5EDT,M3.2.0,M11.1.0", "2026-12-01T03:30:00Z", "2026/11/30 22:30"},
        {"IST-5:30", "", ""},
        {"IST-5:30", "last week", "last week"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.text);
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(LocalTimeText(c.text), c.shown);
    }
}

} // namespace
} // namespace client
