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
    // Plain texts in the table, strings made per case: GCC 12 wrongly warns about a static
    // array of aggregates holding strings.
    struct Case {
        const char* type;
        bool running;
        bool free;
        const char* tableType;
        const char* seated;
        int seats;
        bool shown;
    };
    const Case cases[] = {
        {"All", false, false, "Variation", "0", 6, true},
        {"Classic", false, false, "Classic", "2", 6, true},
        {"Classic", false, false, "NoLimit", "2", 6, false},
        // Before the first table answer no type is chosen, and nothing passes.
        {"", false, false, "Classic", "2", 6, false},
        {"All", true, false, "Classic", "0", 6, false},
        {"All", true, false, "Classic", "1", 6, true},
        {"All", true, false, "Classic", "none", 6, false},
        {"Classic", false, true, "Classic", "5", 6, true},
        {"Classic", false, true, "Classic", "6", 6, false},
        {"Classic", false, true, "NoLimit", "1", 6, false},
        {"All", true, true, "Private", "3", 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.running ? " running" : "") + (c.free ? " free" : "") +
                     " / " + c.tableType + " " + c.seated + "/" + std::to_string(c.seats));
        const TableFilter filter{c.type, c.running, c.free};
        EXPECT_EQ(filter.Shows(Table(c.tableType, c.seated, c.seats)), c.shown);
    }
}

} // namespace
} // namespace client
