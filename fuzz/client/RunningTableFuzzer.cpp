// Feeds arbitrary text to the reader of a club's running-table record. A refused text says why.
// An accepted record holds exactly what its members say (no number cut down to fit), its seated
// count is the text's whole number or none, and written out again it reads back the same.
#include "client/lobby/RunningTableData.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

namespace {

void Require(bool holds) {
    if (!holds)
        std::abort();
}

nlohmann::json Written(const client::RunningTableData& table) {
    return {{"tableName", table.tableName},
            {"tableType", table.tableType},
            {"startTime", table.startTime},
            {"currentTime", table.currentTime},
            {"currentPlayers", table.currentPlayers},
            {"boot", table.boot},
            {"fee", table.fee},
            {"totalPlayer", table.totalPlayer},
            {"minPlayer", table.minPlayer},
            {"autoExtension", table.autoExtension},
            {"minBuyin", table.minBuyin},
            {"isGps", table.isGps},
            {"isIp", table.isIp}};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = client::RunningTableData::FromJson(text);
    if (!read) {
        Require(!read.error.empty());
        return 0;
    }
    const client::RunningTableData& table = *read.table;
    const nlohmann::json written = Written(table);
    const nlohmann::json source = nlohmann::json::parse(text);
    for (const auto& [member, value] : written.items()) {
        const auto it = source.find(member);
        if (it != source.end() && !it->is_null())
            Require(*it == value);
    }
    std::int32_t seated = 0;
    const char* end = table.currentPlayers.data() + table.currentPlayers.size();
    const auto [last, error] = std::from_chars(table.currentPlayers.data(), end, seated);
    Require(table.seatedPlayers() == (error == std::errc{} && last == end ? seated : 0));
    const auto again = client::RunningTableData::FromJson(written.dump());
    Require(again && *again.table == table);
    return 0;
}
