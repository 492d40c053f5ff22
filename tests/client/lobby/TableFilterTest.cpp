#include "client/lobby/TableFilter.h"

#include <gtest/gtest.h>

namespace client {
namespace {

RunningTableData Table(std::string type, std::string seated, int seats) {
    RunningTableData table;
    table.tableType = std::move(type);
    table.currentPlayers = std::move(seated);
    table.totalPlayer = seats;
    return table;
}

TEST(TableFilterTest, TypeRunningAndFreeSeatRules) {
    struct Case {
        TableFilter filter;
        RunningTableData table;
        bool shown;
    };
    const Case cases[] = {
        {{"All", false, false}, Table("Variation", "0", 6), true},
        {{"Classic", false, false}, Table("Classic", "2", 6), true},
        {{"Classic", false, false}, Table("NoLimit", "2", 6), false},
        // Before the first table answer no type is chosen, and nothing passes.
        {{"", false, false}, Table("Classic", "2", 6), false},
        {{"All", true, false}, Table("Classic", "0", 6), false},
        {{"All", true, false}, Table("Classic", "1", 6), true},
        {{"All", true, false}, Table("Classic", "none", 6), false},
        {{"Classic", false, true}, Table("Classic", "5", 6), true},
        {{"Classic", false, true}, Table("Classic", "6", 6), false},
        {{"Classic", false, true}, Table("NoLimit", "1", 6), false},
        {{"All", true, true}, Table("Private", "3", 4), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.tableType + (c.filter.isRunning ? " running" : "") +
                     (c.filter.isFree ? " free" : "") + " / " + c.table.tableType + " " +
                     c.table.currentPlayers + "/" + std::to_string(c.table.totalPlayer));
        EXPECT_EQ(c.filter.Shows(c.table), c.shown);
    }
}

} // namespace
} // namespace client
