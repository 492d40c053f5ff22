/*
 * Writes a filled table out as a JSON record, parses it and compares the whole object, so a member
 * that is missing, extra or of the wrong kind fails. Only the name varies between the cases, as it
 * is the text that needs escaping.
 */
#include "server/tables/RunningTable.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using server::tables::RunningTable;
using server::tables::TableRecord;

TEST(TableRecord, EveryNameReadsBackAsItWasAndEveryMemberHasItsKind) {
    struct Case {
        const char* what;
        std::string name;
        // What a reader gets back.
        std::string read;
    };
    // The byte ff never occurs in UTF-8, so the reader gets the replacement character U+FFFD, the
    // bytes ef bf bd, in its place.
    const std::vector<Case> cases = {
        {"plain", "Diwali 100", "Diwali 100"},
        {"quotes and a backslash", "Ravi's \"best\" \\ table", "Ravi's \"best\" \\ table"},
        {"control characters", "tab\there\nline\x01", "tab\there\nline\x01"},
        {"two scripts", "दिवाली table", "दिवाली table"},
        {"broken UTF-8", "bad \xff byte", "bad \xef\xbf\xbd byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunningTable table;
        table.name = c.name;
        table.type = "NoLimit";
        table.startTime = "2026-12-24 09:00:00";
        table.currentPlayers = 3;
        table.seats = 5;
        table.minPlayers = 2;
        table.autoExtension = 120;
        // Amounts are held in hundredths: 1050 is written as the text "10.50".
        table.boot = 1050;
        // Cut to whole chips, not rounded: 299 gives 2.
        table.fee = 299;
        table.minBuyIn = 20000;
        // The ip flag is not touched, so its false comes from the default.
        table.gps = true;

        // Parsing throws on malformed JSON, so a badly escaped name fails here already.
        const auto record = nlohmann::json::parse(TableRecord(table, "2026-12-24 10:00:00"));

        EXPECT_EQ(record, (nlohmann::json{{"tableName", c.read},
                                          {"tableType", "NoLimit"},
                                          {"startTime", "2026-12-24 09:00:00"},
                                          {"currentTime", "2026-12-24 10:00:00"},
                                          {"currentPlayers", "3"},
                                          {"boot", "10.50"},
                                          {"fee", 2},
                                          {"totalPlayer", 5},
                                          {"minPlayer", 2},
                                          {"autoExtension", 120},
                                          {"minBuyin", 200},
                                          {"isGps", true},
                                          {"isIp", false}}));
    }
}

} // namespace
