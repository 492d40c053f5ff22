// Club tables as their record makes them: bots from the record's bot seats, moving to another
// table of the club, removal by the creator, the table's end after its auto-extension, and the
// distance a "gps" table keeps between players.
#include "rooms/TableFixture.h"
#include "server/rooms/teenpatti/SeatDistance.h"
#include "server/rooms/teenpatti/TableBots.h"
#include "server/tables/TableRooms.h"

namespace {

using namespace testing_support;
using realtime::DataObject;
using server::rooms::teenpatti::Location;
using server::rooms::teenpatti::MetresBetween;
using server::rooms::teenpatti::TableBots;
using server::rooms::teenpatti::TeenPattiRoom;
using server::tables::RunningTable;

// Bengaluru, and places near and far from it.
constexpr Location kHere{12.9716, 77.5946};
// 0.0003 degrees of latitude, at about 111.2 km to the degree.
constexpr Location kAcrossTheStreet{12.9719, 77.5946}; // about 33 m north
// 0.045 degrees of latitude, by the same measure.
constexpr Location kNextSuburb{13.0166, 77.5946};      // about 5 km north

// Runs club tables on a live server with two members, Meera and Ravi, who hold 5000 club chips
// each. Table describes a table, Open starts it inside the game, and the players then enter and
// sit over their own connections. Table time moves only through Pass, so hands, turns and closing
// times are reached by passing seconds. Most tests end by auditing the ledger, since each path
// here moves, mints or burns chips.
class ClubTableLife : public TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        meera = SignedIn("Meera");
        ravi = SignedIn("Ravi");
        club = MakeClub("Meera", {"Meera", "Ravi"}, 5000);
    }

    // Describes a table of four seats that needs two players. `boot` is in whole chips and stored
    // in hundredths.
    static RunningTable Table(const std::string& name, const std::string& type = "Classic",
                              server::Chips boot = 10) {
        RunningTable table;
        table.name = name;
        table.type = type;
        table.seats = 4;
        table.minPlayers = 2;
        table.turnTime = 15;
        table.boot = boot * server::kHundredthsPerChip;
        // The boot is already in hundredths here, so the default of 10 chips gives a least buy-in
        // of 100 chips.
        table.minBuyIn = 10 * table.boot;
        return table;
    }

    // Opens a club table of `club` made by Meera; its id.
    std::int64_t Open(const RunningTable& table, std::int64_t of = 0) {
        std::int64_t id = 0;
        // The table is opened in the game's own turn, where the world may be changed. A failed
        // ASSERT leaves only the lambda, and Open then returns 0.
        live.game().Run([&](server::World& world) {
            auto room = live.tables()->Open(world, of ? of : club, table, AccountOf("Meera"));
            ASSERT_TRUE(room) << room.error().message;
            auto running = server::tables::TableStore(database).RunningId(table.name);
            // Two things are checked: that the lookup worked, and that it found a running table of
            // this name.
            ASSERT_TRUE(running && *running);
            id = **running;
        });
        return id;
    }

    // Asks for a seat with a place on the map. The keys are the wire's own spelling and must stay
    // as they are.
    DataObject SitAt(TablePlayer& player, int seat, int buyIn, Location at) {
        DataObject params;
        params.PutInt("seat", seat);
        params.PutInt("buyIn", buyIn);
        params.PutDouble("longitutde", at.longitude);
        params.PutDouble("latitude", at.latitude);
        player.Send("selectSeat", params);
        // With no answer in time an empty object comes back, whose "status" does not read as true.
        return player.Next("selectSeat").value_or(DataObject{});
    }

    // The seats as the player's latest "i" shows them, after the tables had `seconds` more.
    std::vector<std::string> SeatsAfter(TablePlayer& player, double seconds) {
        Pass(seconds);
        std::vector<std::string> seats;
        // Reads on until 200 ms bring no further "i", so the last one wins. If none came at all,
        // the list is empty.
        while (auto info = player.Next("i", std::chrono::milliseconds(200))) {
            seats = info->GetUtfStringArray("u");
        }
        return seats;
    }

    bool Running(const std::string& name) {
        bool running = false;
        live.game().Run([&](server::World& world) {
            // A table counts as running only while both the directory lists it and its room
            // exists, so a close that removed just one of them would also read as not running.
            running = live.tables()->directory().Find(name).has_value() &&
                      world.FindRoom(kZone, name) != nullptr;
        });
        return running;
    }

    std::unique_ptr<TablePlayer> meera;
    std::unique_ptr<TablePlayer> ravi;
    std::int64_t club = 0;
};

// Four seats with three bots are full once one person sits, which puts both ways of giving up a
// bot's seat to the test.
TEST_F(ClubTableLife, TheRecordsBotSeatsSitWithTheFirstPlayerAndGiveASeatUpToAPerson) {
    auto table = Table("Bot Table");
    table.botSeats = 3;
    const auto id = Open(table);
    Enter(*meera, "Bot Table");
    ASSERT_TRUE(Sit(*meera, 0, 200).GetBool("status"));
    EXPECT_EQ(SeatsAfter(*meera, 0),
              (std::vector<std::string>{"Meera", "Bot Meera", "Bot Arjun", "Bot Priya"}));
    // Their chips, the least buy-in, were minted into their own stakes.
    EXPECT_EQ(Balance(Place::TableStake(id, TableBots::AccountOf(0))), 100 * 100);

    // A member who comes to watch the full table finds a seat freed before the next hand.
    Enter(*ravi, "Bot Table");
    // Half a second is enough: the last bot, in seat 3, stands up because Ravi is watching a full
    // table, and the others stay.
    EXPECT_EQ(SeatsAfter(*ravi, 0.5),
              (std::vector<std::string>{"Meera", "Bot Meera", "Bot Arjun", ""}));
    ASSERT_TRUE(Sit(*ravi, 3, 200).GetBool("status"));
    // Bot 2 is Bot Priya, who held seat 3; her stake must not stay behind under the table.
    EXPECT_EQ(Balance(Place::TableStake(id, TableBots::AccountOf(2))), 0) << "its chips burned";

    // Asking for a bot's seat takes it from the bot.
    auto asha = SignedIn("Asha");
    // Asha is not one of the club's first members, so she is entered in the store directly and
    // given 100000 hundredths, 1000 chips.
    ASSERT_EQ(store->AddMember(club, AccountOf("Asha"), "2026-12-02 10:00:00"), std::nullopt);
    ASSERT_EQ(ledger->Mint(Place::ClubMember(club, AccountOf("Asha")), 100000, "test chips"),
              std::nullopt);
    Enter(*asha, "Bot Table");
    // Seat 1 is held by Bot Meera, and nobody freed it beforehand.
    ASSERT_TRUE(Sit(*asha, 1, 200).GetBool("status"));
    EXPECT_EQ(SeatsAfter(*asha, 0),
              (std::vector<std::string>{"Meera", "Asha", "Bot Arjun", "Ravi"}));
    ExpectAudited();
}

TEST_F(ClubTableLife, BotsPlayWhileAPersonWatchesAndStandUpWhenTheRoomEmpties) {
    auto table = Table("Bot Table");
    table.botSeats = 2;
    const auto id = Open(table);
    Enter(*meera, "Bot Table");
    ASSERT_TRUE(Sit(*meera, 0, 200).GetBool("status"));
    // Meera gives up her seat but stays in the room, which is what keeps the bots playing.
    meera->Send("StandUp");
    // With Meera watching, the bots play hands on their own.
    for (int second = 0; second < 120 && meera->All("SeedRevealed").empty(); ++second) {
        Pass(1);
        meera->Next("SeedRevealed", std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(meera->All("SeedRevealed").empty()) << "the bots played no hand";
    for (const auto& winner : meera->All("w")) {
        EXPECT_TRUE(TableBots::IsBot(winner.GetUtfString("u")));
    }

    // Nobody left in the room: the bots stand up, their chips burned, and the table is still.
    meera->probe.client.LeaveRoom(*meera->room);
    // Sent after the leave on the same connection, so its answer comes back before the clock is
    // moved on.
    meera->probe.client.SendExtensionRequest("ClubDetails", {});
    ASSERT_TRUE(meera->Next("ClubDetails"));
    Pass(30);
    live.Settle();
    EXPECT_EQ(Balance(Place::TableStake(id, TableBots::AccountOf(0))), 0);
    EXPECT_EQ(Balance(Place::TableStake(id, TableBots::AccountOf(1))), 0);
    Enter(*ravi, "Bot Table");
    // Ravi only watches, and an empty table with a watcher does not bring the bots back.
    EXPECT_EQ(ravi->All("i").back().GetUtfStringArray("u"), std::vector<std::string>(4, ""));
    ExpectAudited();
}

// Tries the switch unseated, then with no fitting table, then with one, and follows the stake of
// 300 from table to table.
TEST_F(ClubTableLife, SwitchTableSeatsThePlayerAtAnotherTableOfTheSameClubBootAndTypeWithHisStake) {
    const auto from = Open(Table("Here"));
    const auto other = MakeClub("Ravi", {"Ravi"}, 1000);
    // Each of these three tables differs from "Here" in one point: the club, the boot or the type.
    // None may be chosen.
    Open(Table("Other club"), other);
    Open(Table("Dearer", "Classic", 20));
    Open(Table("Unlimited", "NoLimit"));
    Enter(*ravi, "Here");

    ravi->Send("switchTable");
    auto refused = ravi->Next("switchTable");
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->GetBool("status"));
    // The answer's "name" carries the reason when refused and the new table's name when granted.
    EXPECT_EQ(refused->GetUtfString("name"), TeenPattiRoom::kNotSeated);

    ASSERT_TRUE(Sit(*ravi, 2, 300).GetBool("status"));
    ravi->Send("switchTable");
    refused = ravi->Next("switchTable");
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->GetBool("status")) << "no table of the kind runs";
    EXPECT_EQ(refused->GetUtfString("name"), TeenPattiRoom::kNoOtherTable);

    // Opened only now, so that the attempt before it had nowhere to go.
    const auto to = Open(Table("There"));
    ravi->Send("switchTable");
    const auto moved = ravi->Next("switchTable");
    ASSERT_TRUE(moved);
    EXPECT_TRUE(moved->GetBool("status"));
    EXPECT_EQ(moved->GetUtfString("name"), "There");
    live.Settle();
    // Between the tables the stake is back in the club chips, 4700 + 300 = 5000, and Ravi holds no
    // stake at the old one.
    EXPECT_EQ(Stake(from, "Ravi"), 0);
    EXPECT_EQ(ClubChips(club, "Ravi"), 5000) << "his stake waits in his club chips";

    // The client leaves the old room and enters the one named; the seat is his there.
    ravi->probe.client.LeaveRoom(*ravi->room);
    Enter(*ravi, "There");
    // Entering is enough to be seated, with no further request. He gets seat 0 although he sat in
    // seat 2 before.
    EXPECT_EQ(SeatsAfter(*ravi, 0), (std::vector<std::string>{"Ravi", "", "", ""}));
    EXPECT_EQ(Stake(to, "Ravi"), 300);
    // The same 300 are staked again, so 4700 are left.
    EXPECT_EQ(ClubChips(club, "Ravi"), 4700);
    ExpectAudited();
}

TEST_F(ClubTableLife, OnlyTheCreatorRemovesTheTableAfterTheHandInPlayWithEveryStakeBack) {
    const auto id = Open(Table("Diwali"));
    Enter(*meera, "Diwali");
    Enter(*ravi, "Diwali");
    ASSERT_TRUE(Sit(*meera, 0, 300).GetBool("status"));
    ASSERT_TRUE(Sit(*ravi, 1, 300).GetBool("status"));
    // Lets the first hand start, as the removal has to meet a hand in play.
    Pass(4);
    ASSERT_TRUE(ravi->Next("HandStarted"));

    ravi->Send("RemoveRoom");
    const auto refused = ravi->Next("ActionRefused");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->GetUtfString("command"), "RemoveRoom");
    EXPECT_EQ(refused->GetUtfString("message"), TeenPattiRoom::kNotCreator);

    meera->Send("RemoveRoom");
    EXPECT_TRUE(meera->Next("DisbandRoom"));
    EXPECT_TRUE(ravi->Next("DisbandRoom"));
    // ClubUpdate messages from before the closing are passed over, so the one awaited further down
    // belongs to it.
    ravi->Skip("ClubUpdate");
    EXPECT_TRUE(Running("Diwali")) << "the hand in play is played out first";
    // Nobody acts: the turns run out, the hand ends, and the table closes.
    for (int second = 0; second < 120 && Running("Diwali"); ++second) {
        Pass(1);
    }
    EXPECT_FALSE(Running("Diwali"));
    EXPECT_TRUE(meera->Next("SeedRevealed")) << "the hand was played out";
    EXPECT_TRUE(ravi->Next("ClubUpdate"));
    live.Settle();
    EXPECT_EQ(Stake(id, "Meera") + Stake(id, "Ravi"), 0);
    // The hand moved chips from one player to the other, so only the sum is certain: 5000 + 5000.
    EXPECT_EQ(ClubChips(club, "Meera") + ClubChips(club, "Ravi"), 10000);
    // The record stays in the database with its closing time set, and is not deleted.
    auto row = database->Prepare("SELECT closed IS NOT NULL FROM club_tables WHERE id = ?1");
    ASSERT_TRUE(row);
    row->Bind(1, id);
    ASSERT_EQ(row->Next(), server::storage::Statement::Step::Row);
    EXPECT_EQ(row->Int(0), 1);
    ExpectAudited();
}

TEST_F(ClubTableLife, TheAutoExtensionCountsTheMinutesDownOnTheTablesClockThenClosesIt) {
    auto table = Table("Short");
    // In seconds: 120 make the two minutes of the first notice.
    table.autoExtension = 120;
    const auto id = Open(table);
    Enter(*ravi, "Short");
    ASSERT_TRUE(Sit(*ravi, 0, 300).GetBool("status"));
    const auto first = ravi->Next("AutoExtensionNotify");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetInt("remainingTime"), 2);

    // At 59 seconds no new notice is due. The 60th brings the one for the last minute, and the
    // table still runs.
    Pass(59);
    EXPECT_FALSE(ravi->Next("AutoExtensionNotify", std::chrono::milliseconds(50)));
    Pass(1);
    const auto last = ravi->Next("AutoExtensionNotify");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->GetInt("remainingTime"), 1);
    EXPECT_TRUE(Running("Short"));

    // 60 + 60 reaches the 120 seconds: the players are told and the table closes.
    Pass(60);
    EXPECT_TRUE(ravi->Next("AutoExtension"));
    EXPECT_FALSE(Running("Short"));
    live.Settle();
    EXPECT_EQ(Stake(id, "Ravi"), 0);
    // The 300 staked are back with the 4700 he had kept.
    EXPECT_EQ(ClubChips(club, "Ravi"), 5000);
    ExpectAudited();
}

TEST_F(ClubTableLife, AGpsTableSeatsNobodyNearASeatedPlayer) {
    auto table = Table("Far apart");
    table.gps = true;
    Open(table);
    auto asha = SignedIn("Asha");
    ASSERT_EQ(store->AddMember(club, AccountOf("Asha"), "2026-12-02 10:00:00"), std::nullopt);
    ASSERT_EQ(ledger->Mint(Place::ClubMember(club, AccountOf("Asha")), 100000, "test chips"),
              std::nullopt);
    // All three are in the room before anyone sits, so the seat requests differ only in seat and
    // place.
    for (auto* player : {meera.get(), ravi.get(), asha.get()}) {
        Enter(*player, "Far apart");
    }
    ASSERT_TRUE(SitAt(*meera, 0, 200, kHere).GetBool("status"));

    // About 33 m from Meera, which is too near.
    const auto near = SitAt(*ravi, 1, 200, kAcrossTheStreet);
    EXPECT_FALSE(near.GetBool("status"));
    EXPECT_EQ(near.GetUtfString("message"), TeenPattiRoom::kTooNear);
    // Latitude and longitude both 0 are taken as no location given, and get a message of their
    // own.
    const auto nowhere = SitAt(*ravi, 1, 200, {0, 0});
    EXPECT_EQ(nowhere.GetUtfString("message"), TeenPattiRoom::kNeedsLocation);
    // About 5 km away is far enough, so the rule turns away near players and not everyone after
    // the first.
    EXPECT_TRUE(SitAt(*asha, 2, 200, kNextSuburb).GetBool("status"));
    EXPECT_EQ(ClubChips(club, "Ravi"), 5000) << "a refused seat takes no chips";
    ExpectAudited();
}

// Measures each pair in both directions, as the distance may not depend on which place comes
// first. The date line case has longitudes 359.999 apart by plain subtraction, yet the places lie
// 0.001 degrees from each other, 111.2 m. The far side of the earth is half its circumference, the
// longest distance there is.
TEST(SeatDistance, GreatCircleMetres) {
    struct Case {
        const char* what;
        Location a;
        Location b;
        double metres;
        // The allowed error in metres: wide for the two cities, whose distance is given in round
        // numbers, and narrow where it can be worked out exactly.
        double within;
    };
    const std::vector<Case> cases = {
        {"the same place", kHere, kHere, 0, 0.001},
        {"a thousandth of a degree of latitude", {0, 0}, {0.001, 0}, 111.2, 0.1},
        {"across the street", kHere, kAcrossTheStreet, 33.4, 0.1},
        {"Bengaluru to Mumbai", kHere, {19.0760, 72.8777}, 845000, 5000},
        {"across the date line", {0, 179.9995}, {0, -179.9995}, 111.2, 0.1},
        {"to the far side of the earth", {0, 0}, {0, 180}, 20015114, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(MetresBetween(c.a, c.b), c.metres, c.within);
        EXPECT_NEAR(MetresBetween(c.b, c.a), c.metres, c.within);
    }
}

} // namespace
