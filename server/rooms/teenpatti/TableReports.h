#pragma once

#include "realtime/DataObject.h"
#include "server/rooms/teenpatti/SessionResults.h"
#include "server/rooms/teenpatti/TableSetup.h"

#include <optional>
#include <string>
#include <vector>

namespace server::rooms::teenpatti {

// What a table room tells about itself on request, besides the game (docs/protocol.md,
// section 18): its live results and its rules.
inline constexpr const char* kLiveResults = "RealTimeResult";
inline constexpr const char* kTableRules = "TableRules";

struct LiveResults {
    std::vector<SessionResults::Row> rows;
    // The room's users without a seat.
    std::vector<std::string> spectators;
    // Until the table's end; none for a table without one.
    std::optional<int> secondsLeft;
};

// "username", "winAmount", "buyIn", "spectators", "avatar", "remainingTime" (whole minutes,
// rounded up; 0: no end) and "remainingSeconds" when the table has an end.
realtime::DataObject EncodeLiveResults(const LiveResults& results);

// The rules the table plays by, as its setup has them.
realtime::DataObject EncodeTableRules(const TableSetup& setup);

} // namespace server::rooms::teenpatti
