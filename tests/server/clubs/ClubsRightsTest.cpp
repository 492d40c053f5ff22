#include "server/tables/TableRooms.h"
#include "tables/TablesFixture.h"

#include <array>
#include <functional>

namespace {

using namespace testing_support;
using realtime::DataObject;

// The rights of server/clubs/README.md, row by row, over the real server: every club and table
// command asked by a name no sign-in proved, by another club's member, by a member and by the
// manager of the club.
class ClubsRights : public TablesFixture {};

enum Asker { kUnproved, kOtherClub, kMember, kManager };

struct Expect {
    bool status;
    // The refusal's text ("message" of the clubs' answers, "name" of the tables'); empty when
    // the command is answered.
    std::string reason;
};

TEST_F(ClubsRights, EveryClubAndTableCommandAnswersOnlyWhomItMay) {
    auto manager = SignedIn("Meera");
    auto member = SignedIn("Ravi");
    auto otherClub = SignedIn("Asha");
    const auto club = MakeClub("Diwali Club", "Meera", 100000);
    MakeClub("Holi Club", "Asha", 100000);
    Join(club, "Ravi");
    auto table = Table("Diwali 100");
    ASSERT_EQ(OpenTable(club, table), std::nullopt);
    // A guest name, and the member's own name logged into the zone on another connection
    // without his credentials (a guest name then, as he holds it)...
    auto guest = SignedIntoZone("Wanderer");
    auto zoneLoginOnly = SignedIntoZone("Ravi");
    // ...and a member's name logged in without its credentials while he is away.
    SignedIn("Kiran")->client.Disconnect();
    Join(club, "Kiran");
    auto absentMember = SignedIntoZone("Kiran");

    const std::vector<std::pair<Asker, Probe*>> askers = {
        {kUnproved, guest.get()},        {kUnproved, zoneLoginOnly.get()},
        {kUnproved, absentMember.get()}, {kOtherClub, otherClub.get()},
        {kMember, member.get()},         {kManager, manager.get()}};
    for (const auto& [who, probe] : askers) {
        ChooseClub(*probe, std::to_string(club));
    }

    const std::string signIn = "Sign in to use clubs";
    const std::string notMember = "You are not a member of this club";
    struct Row {
        const char* command;
        std::function<DataObject(int asker)> params;
        std::array<Expect, 4> expect;
    };
    const std::vector<Row> rows = {
        {"ClubDetails",
         [](int) { return DataObject{}; },
         {{{false, signIn}, {true, ""}, {true, ""}, {true, ""}}}},
        {"GetRunningTables",
         [&](int) { return TablesOf(club); },
         {{{false, signIn}, {false, notMember}, {true, ""}, {true, ""}}}},
        {"JoinTable",
         [&](int asker) { return Creation(club, "Table " + std::to_string(asker)); },
         {{{false, signIn},
           {false, notMember},
           {false, "Only the club's manager creates tables"},
           {true, ""}}}},
        {"JoinTable",
         [](int) { return QuickJoin(100, "Classic"); },
         {{{false, signIn}, {false, notMember}, {true, ""}, {true, ""}}}},
        {"JoinPrivateRoom",
         [](int) { return PrivateRoom("Diwali 100"); },
         {{{false, signIn}, {false, "No such table"}, {true, ""}, {true, ""}}}},
    };
    int asked = 0;
    for (const auto& row : rows) {
        for (const auto& [who, probe] : askers) {
            SCOPED_TRACE(std::string(row.command) + " asked by asker " + std::to_string(asked));
            const auto answer = Request(*probe, row.command, row.params(asked++));
            const Expect& expect = row.expect[who];
            EXPECT_EQ(answer.GetBool("status"), expect.status);
            if (!expect.status) {
                const auto* reason =
                    answer.TryGet<std::string>(answer.ContainsKey("message") ? "message" : "name");
                ASSERT_TRUE(reason);
                EXPECT_EQ(*reason, expect.reason);
                EXPECT_FALSE(answer.ContainsKey("clubDetails"));
                EXPECT_FALSE(answer.ContainsKey("GetRunningTables"));
            } else if (std::string(row.command) == "ClubDetails") {
                // Each sees his own clubs: the other club's member not this one.
                bool listed = false;
                for (const auto& text : answer.GetUtfStringArray("clubDetails")) {
                    listed |= nlohmann::json::parse(text)["ClubId"] == std::to_string(club);
                }
                EXPECT_EQ(listed, who != kOtherClub);
            }
        }
    }
    // The manager's table alone was made.
    EXPECT_EQ(Count("SELECT count(*) FROM club_tables"), 2);
}

TEST_F(ClubsRights, ATablesRoomLetsInAndListsTheClubsMembersOnly) {
    auto manager = SignedIn("Meera");
    auto member = SignedIn("Ravi");
    auto otherClub = SignedIn("Asha");
    const auto club = MakeClub("Diwali Club", "Meera");
    MakeClub("Holi Club", "Asha");
    Join(club, "Ravi");
    auto guest = SignedIntoZone("Wanderer");
    // Subscribed before the table opens, so each hears of it (or not) as it is added.
    const std::vector<std::pair<Asker, Probe*>> askers = {{kUnproved, guest.get()},
                                                          {kOtherClub, otherClub.get()},
                                                          {kMember, member.get()},
                                                          {kManager, manager.get()}};
    for (const auto& [who, probe] : askers) {
        probe->client.SubscribeRoomGroup(server::tables::kTableGroup);
        ASSERT_TRUE(probe->Next(realtime::ClientEventType::RoomGroupSubscribe));
    }
    ASSERT_EQ(OpenTable(club, Table("Diwali 100")), std::nullopt);
    Settle();

    for (const auto& [who, probe] : askers) {
        SCOPED_TRACE("asker " + std::to_string(who));
        const bool may = who == kMember || who == kManager;
        EXPECT_EQ(probe->Received(realtime::ClientEventType::RoomAdded), may);
        probe->client.JoinRoom("Diwali 100");
        if (may) {
            const auto joined = probe->Next(realtime::ClientEventType::RoomJoin);
            ASSERT_TRUE(joined);
            EXPECT_EQ(joined->room->name(), "Diwali 100");
            continue;
        }
        const auto refused = probe->Next(realtime::ClientEventType::RoomJoinError);
        ASSERT_TRUE(refused);
        probe->client.JoinRoom("Holi 100");
        const auto none = probe->Next(realtime::ClientEventType::RoomJoinError);
        ASSERT_TRUE(none);
        // The same words as for a room that does not exist, its own name in them.
        EXPECT_EQ(refused->errorCode, none->errorCode);
        EXPECT_EQ(refused->message, "Room Diwali 100 does not exist");
        EXPECT_EQ(none->message, "Room Holi 100 does not exist");
        // Nor does the group's list name it to one who subscribes now.
        probe->client.UnsubscribeRoomGroup(server::tables::kTableGroup);
        ASSERT_TRUE(probe->Next(realtime::ClientEventType::RoomGroupUnsubscribe));
        probe->client.SubscribeRoomGroup(server::tables::kTableGroup);
        ASSERT_TRUE(probe->Next(realtime::ClientEventType::RoomGroupSubscribe));
        EXPECT_EQ(probe->client.GetRoomByName("Diwali 100"), nullptr);
    }
}

} // namespace
