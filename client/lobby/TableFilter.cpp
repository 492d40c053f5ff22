/*
 * Tests a table against the type, then the seat conditions; with both flags set, only partly
 * filled tables pass.
 */
#include "client/lobby/TableFilter.h"

namespace client {

bool TableFilter::Shows(const RunningTableData& table) const {
    // An empty filter type matches only records whose own type is empty.
    if (tableType != kAll && tableType != table.tableType)
        return false;
    if (isRunning && table.seatedPlayers() < 1)
        return false;
    if (isFree && table.seatedPlayers() >= table.totalPlayer)
        return false;
    return true;
}

} // namespace client
