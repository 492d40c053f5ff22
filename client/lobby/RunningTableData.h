#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace client {

struct RunningTableReadResult;

// One running table of a club, as the server sends it in "GetRunningTables" (one JSON text per
// table). `tableName` is the table's room name and keys its list row.
struct RunningTableData {
    std::string tableName;
    // A TableType name: "Classic", "NoLimit", "Private" or "Variation".
    std::string tableType;
    std::string startTime;
    std::string currentTime;
    // Players seated now, a decimal integer as text.
    std::string currentPlayers;
    std::string boot;
    std::int32_t fee = 0;
    std::int32_t totalPlayer = 0;
    std::int32_t minPlayer = 0;
    std::int32_t autoExtension = 0;
    std::int32_t minBuyin = 0;
    bool isGps = false;
    bool isIp = false;

    // `currentPlayers` as a number; a text that is not a whole number counts as no one seated.
    std::int32_t seatedPlayers() const;

    // Reads a record by member name; absent or null members keep their defaults. A text that is
    // not a JSON object, or a member of the wrong kind, gives an error instead.
    static RunningTableReadResult FromJson(std::string_view json);

    bool operator==(const RunningTableData&) const = default;
};

struct RunningTableReadResult {
    std::optional<RunningTableData> table;
    std::string error;

    explicit operator bool() const { return table.has_value(); }
};

} // namespace client
