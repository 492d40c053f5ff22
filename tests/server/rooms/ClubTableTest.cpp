/*
 * Turns one stored club table record into Teen Patti room settings and checks both the conversion
 * and the room that runs on it. The first test converts the same record under four types and
 * compares every limit. The second opens the table on the live server, then follows one player's
 * chips from club balance to stake and back. The record and the ledger count in hundredths of a
 * chip, while settings, messages and the balance helpers count whole chips, so the expected
 * numbers differ by a factor of 100.
 */
#include "rooms/TableFixture.h"
#include "server/rooms/teenpatti/ClubTableSetup.h"
#include "server/tables/TableRooms.h"

namespace {

using namespace testing_support;
using server::rooms::teenpatti::ClubTableSetup;
using server::tables::ClubTable;
using server::tables::RunningTable;

// Amounts are in hundredths: the buy-in of 50000 becomes 500 chips, and the fee of 300 becomes 3
// percent. The boot of 1050 is deliberately no whole number of chips, so the tests see the half
// chip dropped and 10 left.
RunningTable Table(const std::string& type) {
    RunningTable table;
    table.name = "Diwali 100";
    table.type = type;
    table.seats = 6;
    table.minPlayers = 3;
    table.turnTime = 20;
    table.boot = 1050;
    table.fee = 300;
    table.minBuyIn = 50000;
    table.gps = true;
    return table;
}

TEST(ClubTableSetup, EachTypePlaysWithItsLimitsInWholeChips) {
    struct Case {
        const char* type;
        server::Chips maxChaal;
        server::Chips maxPot;
        bool variation;
        bool isPrivate;
    };
    // The capped types expect limits that follow the converted boot of 10: 1280 for a chaal and
    // 10240 for the pot. NoLimit expects 0 for both, and Problem() must still accept those
    // settings.
    const std::vector<Case> cases = {
        {"Classic", 10 * 128, 10 * 1024, false, false},
        {"NoLimit", 0, 0, false, false},
        {"Variation", 10 * 128, 10 * 1024, true, false},
        {"Private", 10 * 128, 10 * 1024, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const auto setup = ClubTableSetup(ClubTable{7, Table(c.type)}, 42);
        EXPECT_EQ(setup.club, 7);
        EXPECT_EQ(setup.tableId, 42);
        EXPECT_EQ(setup.type, c.type);
        EXPECT_TRUE(setup.gps);
        EXPECT_EQ(setup.isPrivate, c.isPrivate);
        const auto& rules = setup.settings;
        EXPECT_EQ(rules.Problem(), "");
        EXPECT_EQ(rules.seats, 6);
        EXPECT_EQ(rules.minPlayers, 3);
        EXPECT_EQ(rules.bootAmount, 10);
        EXPECT_EQ(rules.minBuyIn, 500);
        EXPECT_EQ(rules.maxBuyIn, 5000);
        EXPECT_EQ(rules.turnSeconds, 20);
        EXPECT_EQ(rules.timeBankSeconds, 30);
        EXPECT_EQ(rules.houseFeePercent, 3);
        EXPECT_EQ(rules.maxChaal, c.maxChaal);
        EXPECT_EQ(rules.maxPot, c.maxPot);
        EXPECT_EQ(rules.dealerChoosesVariation, c.variation);
    }
}

class ClubTableRoom : public TableFixture {};

TEST_F(ClubTableRoom, AnOpenedClubTableRunsTeenPattiFromItsRecord) {
    auto ravi = SignedIn("Ravi");
    SignedIn("Meera");
    const auto club = MakeClub("Meera", {"Meera", "Ravi"}, 1000);
    std::int64_t tableId = 0;
    live.game().Run([&](server::World& world) {
        auto table = Table("Classic");
        table.gps = false;
        auto room = live.tables()->Open(world, club, table);
        ASSERT_TRUE(room) << room.error().message;
        auto id = server::tables::TableStore(database).RunningId("Diwali 100");
        // The first check is that the lookup worked, the second that it found a running table of
        // that name.
        ASSERT_TRUE(id && *id);
        tableId = **id;
    });

    // A crashed run left Ravi's chips on this table: its start gives them back.
    ASSERT_EQ(ledger->Transfer(Place::ClubMember(club, AccountOf("Ravi")),
                               Place::TableStake(tableId, AccountOf("Ravi")), 30000, "buy-in"),
              std::nullopt);
    Enter(*ravi, "Diwali 100");
    // Without the refund this would read 700: 1000 less the 300 chips moved above as 30000.
    EXPECT_EQ(ClubChips(club, "Ravi"), 1000);
    const auto shown = ravi->All("i").front();
    EXPECT_EQ(shown.GetInt("bootAmount"), 10);
    EXPECT_EQ(shown.GetInt("minBuyIn"), 500);
    EXPECT_EQ(shown.GetInt("maxBuyIn"), 5000);
    EXPECT_EQ(shown.GetInt("maxChaal"), 1280);
    EXPECT_EQ(shown.GetInt("totalPlayer"), 6);
    EXPECT_EQ(shown.GetUtfString("type"), "Classic");
    // One entry for each of the six seats, all empty, because entering the room does not seat
    // Ravi.
    EXPECT_EQ(shown.GetUtfStringArray("u"), std::vector<std::string>(6, ""));

    EXPECT_TRUE(Sit(*ravi, 3, 600).GetBool("status"));
    live.Settle();
    EXPECT_EQ(Stake(tableId, "Ravi"), 600);
    EXPECT_EQ(ClubChips(club, "Ravi"), 400);
    // Starts at a value no player count can have, so a lookup that never ran cannot pass for a
    // result.
    int listed = -1;
    live.game().Run([&](server::World&) {
        const auto found = live.tables()->directory().Find("Diwali 100");
        ASSERT_TRUE(found);
        listed = found->table.currentPlayers;
    });
    EXPECT_EQ(listed, 1);

    // Closing the table stands Ravi up with his chips.
    live.game().Run([&](server::World& world) {
        EXPECT_EQ(live.tables()->Close(world, "Diwali 100"), std::nullopt);
    });
    Pass(1);
    EXPECT_EQ(ClubChips(club, "Ravi"), 1000);
    ExpectAudited();
}

} // namespace
