#pragma once

#include "realtime/Expected.h"
#include "server/storage/Chips.h"

#include <cstdint>
#include <string>

namespace server::tables {

// A table that is open in a club, as its club's members see it listed.
struct RunningTable {
    // Its room's name.
    std::string name;
    // "Classic", "NoLimit", "Private" or "Variation".
    std::string type;
    std::string startTime;
    int currentPlayers = 0;
    int seats = 0;
    int minPlayers = 0;
    // Seconds a player has for his turn.
    int turnTime = 15;
    // Seconds the table runs before it closes itself, 0 for as long as its creator keeps it.
    int autoExtension = 0;
    // How many seats server-run players may fill, fewer than `seats`.
    int botSeats = 0;
    Chips boot = 0;
    Chips fee = 0;
    Chips minBuyIn = 0;
    bool gps = false;
    bool ip = false;
};

// The record "GetRunningTables" lists (docs/protocol.md, section 12), as JSON text;
// `currentTime` is the time of the answer.
std::string TableRecord(const RunningTable& table, const std::string& currentTime);

// A table's settings with its club, as the table's row and its room keep them: JSON text with
// chips in hundredths, so nothing is rounded (server/tables/README.md).
struct ClubTable {
    std::int64_t club = 0;
    RunningTable table;
    // The account that made the table, the one who may remove it; 0 for a server-made table.
    std::int64_t creator = 0;
};
std::string SettingsRecord(const ClubTable& table);
// The error names what is wrong with the text.
realtime::Expected<ClubTable, std::string> ParseSettingsRecord(const std::string& text);

} // namespace server::tables
