#include "server/tables/RunningTable.h"

#include "server/economy/WireChips.h"

#include <nlohmann/json.hpp>

namespace server::tables {
namespace {

// The record's whole-chip members ("fee", "minBuyin") are ints: hundredths are cut off.
int WholeChips(Chips amount) {
    return static_cast<int>(amount / kHundredthsPerChip);
}

} // namespace

std::string TableRecord(const RunningTable& table, const std::string& currentTime) {
    const nlohmann::json record = {
        {"tableName", table.name},
        {"tableType", table.type},
        {"startTime", table.startTime},
        {"currentTime", currentTime},
        {"currentPlayers", std::to_string(table.currentPlayers)},
        {"boot", economy::ChipsText(table.boot)},
        {"fee", WholeChips(table.fee)},
        {"totalPlayer", table.seats},
        {"minPlayer", table.minPlayers},
        {"autoExtension", table.autoExtension},
        {"minBuyin", WholeChips(table.minBuyIn)},
        {"isGps", table.gps},
        {"isIp", table.ip},
    };
    return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace server::tables
