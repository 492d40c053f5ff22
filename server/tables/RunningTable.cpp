/*
 * Writes a table as two kinds of JSON and reads one of them back. TableRecord joins the listing
 * text by hand, with fee and buy-in cut to whole chips. SettingsRecord and ParseSettingsRecord are
 * a pair that keeps raw chip amounts: a key renamed or added in one has to change in the other.
 * The player count is not among the settings, so a parsed table starts with 0 players.
 */
#include "server/tables/RunningTable.h"

#include "realtime/Codec.h"
#include "server/economy/WireChips.h"

#include <nlohmann/json.hpp>

namespace server::tables {
namespace {

// The record's whole-chip members ("fee", "minBuyin") are ints: hundredths are cut off.
int WholeChips(Chips amount) {
    // The division comes before the cast, so only the whole-chip count has to fit an int; 250
    // hundredths give 2.
    return static_cast<int>(amount / kHundredthsPerChip);
}

// With the replace handler a broken byte sequence is written as U+FFFD; the library's default
// handler would throw instead.
std::string Dump(const nlohmann::json& record) {
    return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// `text` as a JSON string, as Dump writes it: broken UTF-8 becomes U+FFFD.
void AppendJsonString(std::string& out, std::string_view text) {
    // Past this check the bytes are valid UTF-8, so the loop may work byte by byte and copy
    // multi-byte characters unchanged.
    if (!realtime::IsValidUtf8(text)) {
        out += Dump(std::string(text));
        return;
    }
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    out += '"';
}

} // namespace

std::string TableRecord(const RunningTable& table, const std::string& currentTime) {
    // Written by hand: a club's whole list is one record per table on every answer, and a
    // JSON document per record costs ten times as much.
    std::string record;
    record.reserve(320 + table.name.size());
    // Each key brings its own brace or comma and its colon, so "tableName" has to stay first and
    // "isIp", which adds the closing brace, last.
    const auto text = [&](const char* key, std::string_view value) {
        record += key;
        AppendJsonString(record, value);
    };
    text("{\"tableName\":", table.name);
    text(",\"tableType\":", table.type);
    text(",\"startTime\":", table.startTime);
    text(",\"currentTime\":", currentTime);
    // The player count and the boot go out as JSON strings, while the members appended directly
    // below are bare numbers and booleans.
    text(",\"currentPlayers\":", std::to_string(table.currentPlayers));
    text(",\"boot\":", economy::ChipsText(table.boot));
    record += ",\"fee\":" + std::to_string(WholeChips(table.fee));
    record += ",\"totalPlayer\":" + std::to_string(table.seats);
    record += ",\"minPlayer\":" + std::to_string(table.minPlayers);
    record += ",\"autoExtension\":" + std::to_string(table.autoExtension);
    record += ",\"minBuyin\":" + std::to_string(WholeChips(table.minBuyIn));
    record += table.gps ? ",\"isGps\":true" : ",\"isGps\":false";
    record += table.ip ? ",\"isIp\":true}" : ",\"isIp\":false}";
    return record;
}

std::string SettingsRecord(const ClubTable& entry) {
    const RunningTable& table = entry.table;
    return Dump({
        {"clubId", entry.club},
        {"creator", entry.creator},
        {"tableName", table.name},
        {"tableType", table.type},
        {"startTime", table.startTime},
        {"seats", table.seats},
        {"minPlayers", table.minPlayers},
        {"turnTime", table.turnTime},
        {"autoExtension", table.autoExtension},
        {"botSeats", table.botSeats},
        {"boot", table.boot},
        {"fee", table.fee},
        {"minBuyIn", table.minBuyIn},
        {"isGps", table.gps},
        {"isIp", table.ip},
    });
}

realtime::Expected<ClubTable, std::string> ParseSettingsRecord(const std::string& text) {
    // With exceptions off, malformed text yields a discarded value, which is not an object either,
    // so both cases end in the same error.
    const auto record = nlohmann::json::parse(text, nullptr, false);
    if (!record.is_object()) {
        return realtime::MakeUnexpected(std::string("a table's settings are not a JSON object"));
    }
    // `at` throws on a missing key and `get` on a wrong type; either one drops the half-filled
    // entry and becomes the error text.
    try {
        ClubTable entry;
        entry.club = record.at("clubId").get<std::int64_t>();
        entry.creator = record.at("creator").get<std::int64_t>();
        RunningTable& table = entry.table;
        table.name = record.at("tableName").get<std::string>();
        table.type = record.at("tableType").get<std::string>();
        table.startTime = record.at("startTime").get<std::string>();
        table.seats = record.at("seats").get<int>();
        table.minPlayers = record.at("minPlayers").get<int>();
        table.turnTime = record.at("turnTime").get<int>();
        table.autoExtension = record.at("autoExtension").get<int>();
        table.botSeats = record.at("botSeats").get<int>();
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
