/*
 * Follows a club's table from opening to closing and across a restart of the server. An open table
 * exists as a room in the zone, as a row in club_tables and as a line in the club's list, and the
 * tests check that these agree. Room and row hold the same record, from which the table is opened
 * again when the server starts. Changes and look-ups on the running server go through
 * gameServer().Run(), while the database is read directly.
 */
#include "server/core/Room.h"
#include "server/storage/Schema.h"
#include "server/tables/RunningTable.h"
#include "tables/TablesFixture.h"

#include <algorithm>

namespace {

using namespace testing_support;
using realtime::ClientEventType;
using server::tables::TableRooms;

class TableRoomsTest : public TablesFixture {
protected:
    // The room of that name in the main zone, as the server holds it.
    std::optional<server::RoomSettings> RoomOf(const std::string& name) {
        std::optional<server::RoomSettings> settings;
        // The settings are copied out, so the test can read them after Run() is over without
        // holding on to the room. They stay empty when there is no such room.
        gameServer().Run([&](server::World& world) {
            if (auto room = world.FindRoom("cardroomZone", name)) {
                settings = room->settings();
            }
        });
        return settings;
    }

    // An empty result means that the table was closed; otherwise it holds the error.
    std::optional<std::string> CloseTable(const std::string& name) {
        std::optional<std::string> error;
        gameServer().Run([&](server::World& world) { error = live.tables()->Close(world, name); });
        return error;
    }
};

TEST_F(TableRoomsTest, AnOpenedTableIsItsRoomItsRowAndItsLine) {
    auto member = SignedIn("Ravi");
    // Meera is needed as the club's manager, not as a client, so her connection is dropped at
    // once.
    SignedIn("Meera")->client.Disconnect();
    const auto club = MakeClub("Diwali Club", "Meera");
    Join(club, "Ravi");

    ASSERT_EQ(OpenTable(club, Table("Meera's table")), std::nullopt);

    const auto room = RoomOf("Meera's table");
    ASSERT_TRUE(room);
    EXPECT_EQ(room->group, server::tables::kTableGroup);
    EXPECT_TRUE(room->isGame);
    EXPECT_EQ(room->maxUsers, 6);
    const auto settings = server::tables::ParseSettingsRecord(room->record);
    ASSERT_TRUE(settings) << settings.error();
    EXPECT_EQ(settings->club, club);
    EXPECT_EQ(settings->table.name, "Meera's table");
    EXPECT_EQ(settings->table.turnTime, 20);
    EXPECT_EQ(settings->table.boot, 10000);
    EXPECT_EQ(settings->table.minBuyIn, 200000);
    EXPECT_TRUE(settings->table.ip);
    EXPECT_FALSE(settings->table.startTime.empty());

    // A name may also stand in rows of closed tables, so the query asks for the one still running.
    auto row = database->Prepare("SELECT club_id, record, opened FROM club_tables "
                                 "WHERE name = ?1 AND closed IS NULL");
    ASSERT_TRUE(row);
    row->Bind(1, std::string_view("Meera's table"));
    ASSERT_EQ(row->Next(), server::storage::Statement::Step::Row);
    EXPECT_EQ(row->Int(0), club);
    // The row must hold the very text the room holds, because a restart has only the row to build
    // the room from.
    EXPECT_EQ(row->Text(1), room->record);
    EXPECT_EQ(row->Text(2), settings->table.startTime);
    const auto listed = RunningTables(*member, club);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["tableName"], "Meera's table");
    EXPECT_EQ(listed[0]["boot"], "100.00");
    EXPECT_EQ(listed[0]["startTime"], settings->table.startTime);
}

TEST_F(TableRoomsTest, ANameARoomHasIsRefusedAndNothingIsKept) {
    SignedIn("Meera")->client.Disconnect();
    SignedIn("Ravi")->client.Disconnect();
    const auto club = MakeClub("Diwali Club", "Meera");
    const auto other = MakeClub("Holi Club", "Ravi");
    // A room with no row in club_tables: a check that looked only at tables would let its name
    // through.
    live.CreateRoom("cardroomZone", "The Lounge", false);
    ASSERT_EQ(OpenTable(club, Table("Meera's table")), std::nullopt);

    struct Case {
        const char* what;
        std::int64_t club;
        std::string name;
    };
    const std::vector<Case> cases = {{"a running table's, same club", club, "Meera's table"},
                                     {"a running table's, another club", other, "Meera's table"},
                                     {"a room that is no table", club, "The Lounge"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OpenTable(c.club, Table(c.name)), TableRooms::Refusal::Kind::NameTaken);
    }
    // The one row is that of the table opened before the loop. The lounge's record is still empty,
    // so the refused table has not written itself into the existing room either.
    EXPECT_EQ(Count("SELECT count(*) FROM club_tables"), 1);
    EXPECT_TRUE(RoomOf("The Lounge")->record.empty());
}

TEST_F(TableRoomsTest, ClubUpdateReachesTheClubsOnlineMembersOnly) {
    auto manager = SignedIn("Meera");
    auto member = SignedIn("Ravi");
    auto outsider = SignedIn("Asha");
    // Kiran becomes a member but is offline, which leaves his name free for the impostor below.
    SignedIn("Kiran")->client.Disconnect();
    const auto club = MakeClub("Diwali Club", "Meera");
    MakeClub("Holi Club", "Asha");
    Join(club, "Ravi");
    Join(club, "Kiran");
    // Kiran's name without his credentials: the zone login alone is not him.
    auto impostor = SignedIntoZone("Kiran");
    auto guest = SignedIntoZone("Wanderer");

    ASSERT_EQ(OpenTable(club, Table("Meera's table")), std::nullopt);
    ASSERT_EQ(CloseTable("Meera's table"), std::nullopt);

    for (Probe* told : {manager.get(), member.get()}) {
        // Opening and closing each send an update, so every member online has two to collect.
        for (int change = 0; change < 2; ++change) {
            const auto update = AnswerTo(*told, "ClubUpdate");
            ASSERT_TRUE(update);
            EXPECT_EQ(update->GetUtfString("clubId"), std::to_string(club));
        }
    }
    // Asked after the members have received both updates, not before any could have been sent.
    for (Probe* untold : {outsider.get(), impostor.get(), guest.get()}) {
        EXPECT_FALSE(untold->Received(ClientEventType::ExtensionResponse));
    }
}

TEST_F(TableRoomsTest, AClosedTableKeepsItsRowAndLeavesItsRoomAndList) {
    auto member = SignedIn("Ravi");
    SignedIn("Meera")->client.Disconnect();
    const auto club = MakeClub("Diwali Club", "Meera");
    Join(club, "Ravi");
    ASSERT_EQ(OpenTable(club, Table("Meera's table")), std::nullopt);

    ASSERT_EQ(CloseTable("Meera's table"), std::nullopt);

    EXPECT_FALSE(RoomOf("Meera's table"));
    EXPECT_TRUE(RunningTables(*member, club).empty());
    EXPECT_EQ(Count("SELECT count(*) FROM club_tables WHERE closed IS NOT NULL"), 1);
    // Its name is free again.
    EXPECT_EQ(OpenTable(club, Table("Meera's table")), std::nullopt);
    // Opening the name again adds a second row and leaves the closed one as it was.
    EXPECT_EQ(Count("SELECT count(*) FROM club_tables"), 2);
}

TEST_F(TableRoomsTest, ARestartOpensTheRunningTablesAgainEmpty) {
    SignedIn("Meera")->client.Disconnect();
    SignedIn("Ravi")->client.Disconnect();
    const auto club = MakeClub("Diwali Club", "Meera");
    Join(club, "Ravi");
    auto open = Table("Meera's table");
    ASSERT_EQ(OpenTable(club, open), std::nullopt);
    ASSERT_EQ(OpenTable(club, Table("Closed table")), std::nullopt);
    ASSERT_EQ(CloseTable("Closed table"), std::nullopt);
    // Set to 3 so that the "0" after the restart proves the count is not carried over.
    gameServer().Run([&](server::World&) { live.tables()->directory().SetPlayers(open.name, 3); });
    const auto before = RoomOf(open.name)->record;

    // The new server has nothing but the file to go by: the running table must come back from its
    // row, and the closed one must stay away.
    StopServer();
    StartServer();

    const auto room = RoomOf(open.name);
    ASSERT_TRUE(room);
    EXPECT_EQ(room->record, before);
    EXPECT_FALSE(RoomOf("Closed table"));
    // Ravi's account is in the file already, so he signs in with its password: a zone login, the
    // "l" request, then out and in again under his name. The Logout event is awaited so that the
    // old session has ended before the new login is sent.
    auto member = SignedIntoZone("Ravi");
    ASSERT_TRUE(Request(*member, "l", LoginParams("Ravi", "secret-Ravi")).GetBool("s"));
    member->client.Logout();
    ASSERT_TRUE(member->Next(ClientEventType::Logout));
    ASSERT_TRUE(member->Login("cardroomZone", "Ravi"));
    const auto listed = RunningTables(*member, club);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["tableName"], open.name);
    EXPECT_EQ(listed[0]["currentPlayers"], "0");
    // Reopening uses the row that is there; a second running row would mean the table had been
    // recorded twice.
    EXPECT_EQ(Count("SELECT count(*) FROM club_tables WHERE closed IS NULL"), 1);
}

TEST_F(TableRoomsTest, AnOlderFilesTableGetsItsManagerAsItsCreatorAndNoBotSeats) {
    SignedIn("Meera")->client.Disconnect();
    const auto club = MakeClub("Diwali Club", "Meera");
    ASSERT_EQ(OpenTable(club, Table("Meera's table")), std::nullopt);
    // The server is stopped before its file is altered, so the changed record is first read by the
    // new start.
    StopServer();
    // The file as the step before this one left it: records without either.
    ASSERT_EQ(database->Execute(
                  "UPDATE club_tables SET record = json_remove(record, '$.creator', '$.botSeats')"),
              std::nullopt);
    // Back to before that step; the steps after it run again too.
    const auto schema = server::storage::Schema();
    // Found by name, so steps added around it later do not shift the test onto another one.
    const auto step = std::find_if(schema.begin(), schema.end(), [](const auto& migration) {
        return migration.name == "table makers and bot seats";
    });
    // Without this, a step not found would give the full number of steps as the version, and no
    // step would run again.
    ASSERT_NE(step, schema.end());
    // The version is the number of steps already applied, which equals this step's index: for a
    // step at index 2 it is 2, and the start resumes with that step.
    const auto steps = std::to_string(step - schema.begin());
    ASSERT_EQ(database->Execute("PRAGMA user_version = " + steps), std::nullopt);
    StartServer();

    const auto room = RoomOf("Meera's table");
    ASSERT_TRUE(room) << "the table opens again from its migrated record";
    const auto settings = server::tables::ParseSettingsRecord(room->record);
    ASSERT_TRUE(settings) << settings.error();
    // The creator is filled in from the club's manager, the best the older record allows, and the
    // missing bot seats become 0.
    EXPECT_EQ(settings->creator, AccountOf("Meera"));
    EXPECT_EQ(settings->table.botSeats, 0);
}

} // namespace
