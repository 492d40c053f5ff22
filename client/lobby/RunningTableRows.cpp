/*
 * Copies table records into list rows for the Rebuild template. Read turns a text into a record or
 * logs why it can't, Fill sets up a newly added row, and Refresh updates a row whose table name
 * came up earlier in the same pass.
 */
#include "client/lobby/RunningTableRows.h"

#include "engine/log/Debug.h"

namespace client {

std::optional<RunningTableData> RunningTableRows::Read(const std::string& text) {
    RunningTableReadResult read = RunningTableData::FromJson(text);
    if (!read)
        engine::Debug::LogError("Running tables: " + read.error);
    return read.table;
}

// Leaves the name, fee, limits and restrictions as Fill set them from the first record of that
// name.
void RunningTableRows::Refresh(TableItemList& row, const RunningTableData& table) {
    row.startTime = table.startTime;
    row.currentTime = table.currentTime;
    row.tableType(table.tableType);
    row.boot(table.boot);
    row.players(table.currentPlayers);
}

void RunningTableRows::Fill(TableItemList& row, const RunningTableData& table) {
    row.tableName(table.tableName);
    row.startTime = table.startTime;
    row.currentTime = table.currentTime;
    row.tableType(table.tableType);
    row.boot(table.boot);
    row.fee(table.fee);
    row.minplayer(table.minPlayer);
    row.buyin(table.minBuyin);
    row.isGps(table.isGps);
    row.isIp(table.isIp);
    // Before the players: their label shows both.
    row.totalPlayer = table.totalPlayer;
    row.players(table.currentPlayers);
}

} // namespace client
