/*
 * Builds a table from one JSON text and interprets its seat count. FromJson parses the object,
 * reads each member into a fresh table and hands back either that table or an error, never both.
 * The seat count stays text in the record and is converted by seatedPlayers on each call.
 */
#include "client/lobby/RunningTableData.h"

#include "client/lobby/RecordJson.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace client {

std::int32_t RunningTableData::seatedPlayers() const {
    std::int32_t players = 0;
    const char* end = currentPlayers.data() + currentPlayers.size();
    // from_chars skips no blanks and stops at the first character that does not fit, hence the
    // check that it reached the end: "6" gives 6, while "6a", " 6" and an empty text give 0. A
    // number too large for 32 bits also gives 0.
    auto [last, error] = std::from_chars(currentPlayers.data(), end, players);
    return error == std::errc{} && last == end ? players : 0;
}

RunningTableReadResult RunningTableData::FromJson(std::string_view json) {
    using record_json::Read;
    std::string error;
    std::optional<record_json::Json> object = record_json::ParseObject(json, "table record", error);
    if (!object)
        return {std::nullopt, error};
    RunningTableData table;
    error = record_json::FirstError("table record",
                                    {
                                        Read(*object, "tableName", table.tableName),
                                        Read(*object, "tableType", table.tableType),
                                        Read(*object, "startTime", table.startTime),
                                        Read(*object, "currentTime", table.currentTime),
                                        Read(*object, "currentPlayers", table.currentPlayers),
                                        Read(*object, "boot", table.boot),
                                        Read(*object, "fee", table.fee),
                                        Read(*object, "totalPlayer", table.totalPlayer),
                                        Read(*object, "minPlayer", table.minPlayer),
                                        Read(*object, "autoExtension", table.autoExtension),
                                        Read(*object, "minBuyin", table.minBuyin),
                                        Read(*object, "isGps", table.isGps),
                                        Read(*object, "isIp", table.isIp),
                                    });
    // One bad member rejects the record as a whole, although the other members may already have
    // been read into `table`.
    if (!error.empty())
        return {std::nullopt, error};
    return {std::move(table), {}};
}

} // namespace client
