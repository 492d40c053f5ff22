#include "server/tables/RunningTable.h"

#include "server/economy/WireChips.h"

#include <nlohmann/json.hpp>

namespace server::tables {
namespace {

// The record's whole-chip members ("fee", "minBuyin") are ints: hundredths are cut off.
int WholeChips(Chips amount) {
    return static_cast<int>(amount / kHundredthsPerChip);
}

std::string Dump(const nlohmann::json& record) {
    return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

std::string TableRecord(const RunningTable& table, const std::string& currentTime) {
    return Dump({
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
    });
}

std::string SettingsRecord(const ClubTable& entry) {
    const RunningTable& table = entry.table;
    return Dump({
        {"clubId", entry.club},
        {"tableName", table.name},
        {"tableType", table.type},
        {"startTime", table.startTime},
        {"seats", table.seats},
        {"minPlayers", table.minPlayers},
        {"turnTime", table.turnTime},
        {"autoExtension", table.autoExtension},
        {"boot", table.boot},
        {"fee", table.fee},
        {"minBuyIn", table.minBuyIn},
        {"isGps", table.gps},
        {"isIp", table.ip},
    });
}

realtime::Expected<ClubTable, std::string> ParseSettingsRecord(const std::string& text) {
    const auto record = nlohmann::json::parse(text, nullptr, false);
    if (!record.is_object()) {
        return realtime::MakeUnexpected(std::string("a table's settings are not a JSON object"));
    }
    try {
        ClubTable entry;
        entry.club = record.at("clubId").get<std::int64_t>();
        RunningTable& table = entry.table;
        table.name = record.at("tableName").get<std::string>();
        table.type = record.at("tableType").get<std::string>();
        table.startTime = record.at("startTime").get<std::string>();
        table.seats = record.at("seats").get<int>();
        table.minPlayers = record.at("minPlayers").get<int>();
        table.turnTime = record.at("turnTime").get<int>();
        table.autoExtension = record.at("autoExtension").get<int>();
        table.boot = record.at("boot").get<Chips>();
        table.fee = record.at("fee").get<Chips>();
        table.minBuyIn = record.at("minBuyIn").get<Chips>();
        table.gps = record.at("isGps").get<bool>();
        table.ip = record.at("isIp").get<bool>();
        return entry;
    } catch (const nlohmann::json::exception& error) {
        return realtime::MakeUnexpected(std::string("a table's settings: ") + error.what());
    }
}

} // namespace server::tables
