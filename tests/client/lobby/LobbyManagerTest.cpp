/*
 * Drives LobbyManager through its widgets and checks what it shows, what it stores and what it
 * asks the server. Most tests script "ClubDetails", build the lobby, pick a club row, and then
 * work on the table list that the "GetRunningTables" answer fills. Answers arrive later, so a test
 * waits for their visible effect, while filters and row clicks are local and are checked at once.
 * State lives partly in statics such as MyInfo, LobbyManager::roomName and the current language,
 * which outlast a single lobby object.
 */
#include "LobbyFixture.h"
#include "client/lobby/ClubItemList.h"
#include "client/lobby/LobbyCache.h"
#include "client/lobby/TableItemList.h"
#include "client/services/Localization.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/ui/ListContainer.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "realtime/User.h"
#include "server/core/World.h"

#include <gtest/gtest.h>

namespace client {
namespace {

// Names in the order the rows are shown, without the header, so a test can compare content and
// order in one step.
std::vector<std::string> ClubNames(engine::GameObject* list) {
    std::vector<std::string> names;
    for (ClubItemList* row : ListContainer::Rows<ClubItemList>(list))
        names.push_back(row->clubName());
    return names;
}

// The same for table rows; the filter test depends on the order as well as on the names.
std::vector<std::string> TableNames(engine::GameObject* list) {
    std::vector<std::string> names;
    for (TableItemList* row : ListContainer::Rows<TableItemList>(list))
        names.push_back(row->tableName());
    return names;
}

class LobbyManagerTest : public LobbyFixture {
protected:
    void SetUp() override {
        MyInfo::username = "ravi";
        // Shown in the balance label as "12000", without separators or decimals.
        MyInfo::myBalance = 12000;
        LoginAs("ravi");
    }

    // The lobby, active, with the clubs listed from the given answer.
    [[maybe_unused]] Rig LobbyWithClubs(std::vector<std::string> clubs) {
        // The list is captured by value because the script runs later, on requests that may come
        // after this function has returned.
        Answer("ClubDetails", [clubs](const realtime::DataObject&) { return Clubs(clubs); });
        Rig rig = BuildLobby();
        // The loader goes down once the club answer has been handled, so the rows exist from here
        // on. EXPECT is used because the ASSERT macros return without a value, which does not
        // compile in a function returning Rig.
        EXPECT_TRUE(WaitUntil([&] { return !LoaderShown(); }));
        return rig;
    }

    // Picks the club row with this id and waits for its tables.
    void Pick(const Rig& rig, const std::string& clubId, std::size_t tableRequests = 1) {
        // Searches by id, as names may change between answers.
        ClubItemList* row = ListContainer::Find<ClubItemList>(
            rig.clubParent, [&](const ClubItemList& r) { return r.clubId == clubId; });
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(Click(row->button->gameObject()));
        // tableRequests is the running total of requests, so a second pick in the same test passes
        // 2. The server having the request does not mean the rows are there; callers that need
        // rows wait for them.
        ASSERT_TRUE(WaitForRequests("GetRunningTables", tableRequests));
    }
};

TEST_F(LobbyManagerTest, BecomingActiveShowsThePlayerAndListsHisClubs) {
    Answer("ClubDetails", [](const realtime::DataObject&) {
        return Clubs(
            {ClubText("C1", "Lotus", "ravi", 2500, 3), ClubText("C2", "Rose", "asha", 10)});
    });
    Rig rig = BuildLobby();
    EXPECT_EQ(rig.playerName->text, "ravi");
    EXPECT_EQ(rig.playerBalance->text, "12000");
    EXPECT_EQ(LobbyManager::instance.get(), rig.lobby);
    // Checked before any waiting: the loader is up as soon as the request has gone out.
    EXPECT_TRUE(LoaderShown());
    ASSERT_TRUE(WaitUntil([&] { return !LoaderShown(); }));
    // The club request carries no parameters.
    EXPECT_TRUE(Received("ClubDetails").at(0).GetKeys().empty());
    EXPECT_EQ(ClubNames(rig.clubParent), (std::vector<std::string>{"Lotus", "Rose"}));
    EXPECT_EQ(rig.clubParent->GetChild(0)->name, "ClubsHeader");
    auto* lotus = ListContainer::Rows<ClubItemList>(rig.clubParent)[0];
    EXPECT_TRUE(lotus->gameObject()->activeSelf());
    EXPECT_EQ(lotus->clubMemberText->text, "Members: 3");
    EXPECT_EQ(lotus->clubDescriptionText->text, "Lotus plays at night");
    EXPECT_EQ(lotus->username, "ravi");
    // With at least one club listed, the invitation to create or join one is hidden.
    EXPECT_FALSE(rig.createJoinPanel->activeSelf());
    EXPECT_EQ(LobbyCache::clubTexts.size(), 2u);
}

TEST_F(LobbyManagerTest, EachClubAnswerUpdatesRowsByIdAndRemovesTheClubsNoLongerListed) {
    std::vector<std::string> clubs = {ClubText("C1", "Lotus", "ravi", 2500),
                                      ClubText("C2", "Rose", "asha", 10),
                                      ClubText("C3", "Jasmine", "neha", 20)};
    // Captured by reference, so changing the vector changes the next answer.
    Answer("ClubDetails", [&clubs](const realtime::DataObject&) { return Clubs(clubs); });
    Rig rig = BuildLobby();
    // The first answer must be through before the vector is changed below, because the script
    // reads that same vector.
    ASSERT_TRUE(WaitUntil([&] { return ClubNames(rig.clubParent).size() == 3; }));
    // Kept to compare addresses later: an update must reuse the row object, not build a new one.
    ClubItemList* rose = ListContainer::Rows<ClubItemList>(rig.clubParent)[1];

    // The server pushes "ClubUpdate"; the lobby asks again and rebuilds from the new answer.
    clubs = {ClubText("C2", "Rose Garden", "asha", 15, 2), ClubText("C4", "Tulip", "ravi", 5)};
    server().Run([](server::World& world) {
        world.SendExtensionResponse("ClubUpdate", {}, world.FindUser("ravi"), nullptr);
    });
    // From C1, C2, C3 to C2, C4: Lotus and Jasmine go, Rose is renamed in place and Tulip is
    // added, which leaves two rows.
    ASSERT_TRUE(WaitUntil([&] { return ClubNames(rig.clubParent).size() == 2; }));
    EXPECT_EQ(ClubNames(rig.clubParent), (std::vector<std::string>{"Rose Garden", "Tulip"}));
    EXPECT_EQ(ListContainer::Rows<ClubItemList>(rig.clubParent)[0], rose) << "updated in place";
    EXPECT_EQ(rose->clubAmount, 15);
    EXPECT_EQ(rose->clubMemberText->text, "Members: 2");

    // No club at all: every row goes, the fixed first child stays, and the invitation shows.
    clubs.clear();
    server().Run([](server::World& world) {
        world.SendExtensionResponse("ClubUpdate", {}, world.FindUser("ravi"), nullptr);
    });
    ASSERT_TRUE(WaitUntil([&] { return ClubNames(rig.clubParent).empty(); }));
    // Counts the children themselves, so a leftover object that is not a club row would be noticed
    // too.
    ASSERT_EQ(rig.clubParent->childCount(), 1);
    EXPECT_EQ(rig.clubParent->GetChild(0)->name, "ClubsHeader");
    EXPECT_TRUE(rig.createJoinPanel->activeSelf());
}

TEST_F(LobbyManagerTest, AClubThatCannotBeReadIsLeftOutAndLogged) {
    // The first record does not parse. It must cost neither the valid club after it nor the hiding
    // of the loader, which LobbyWithClubs waits for.
    Rig rig = LobbyWithClubs({"{broken", ClubText("C1", "Lotus", "ravi", 1)});
    EXPECT_EQ(ClubNames(rig.clubParent), (std::vector<std::string>{"Lotus"}));
    EXPECT_TRUE(Logged("club record is not valid JSON"));
}

TEST_F(LobbyManagerTest, PickingAClubMakesItTheSessionsClubAndAsksForItsTables) {
    // Lotus is managed by the signed-in player and Rose by someone else, so the two picks cover
    // both views of the header.
    Rig rig = LobbyWithClubs(
        {ClubText("C1", "Lotus", "ravi", 2500.5), ClubText("C2", "Rose", "asha", 10)});
    Pick(rig, "C1");
    EXPECT_EQ(Received("GetRunningTables").at(0).GetUtfString("clubid"), "C1");
    EXPECT_TRUE(rig.header->gameObject()->activeSelf());
    EXPECT_EQ(MyInfo::clubId, "C1");
    EXPECT_EQ(MyInfo::clubCreator, "ravi");
    // 2500.5 has an exact binary form, so comparing doubles with == is sound here.
    EXPECT_EQ(MyInfo::clubBalance, 2500.5);
    EXPECT_EQ(rig.header->clubIdText->text, "Club ID: C1");
    EXPECT_EQ(rig.header->clubNameText->text, "Lotus");
    for (const auto& label : rig.header->clubAmountText)
        EXPECT_EQ(label->text, "2500.5");
    // The manager sees his controls.
    EXPECT_TRUE(rig.header->createButton->gameObject()->activeSelf());
    EXPECT_TRUE(rig.header->bottomPanel->activeSelf());
    EXPECT_FALSE(rig.header->memberPanel->activeSelf());
    // The club id is also published as a user variable. That takes a trip to the server, hence the
    // wait and the null checks.
    ASSERT_TRUE(WaitUntil([] {
        const auto* value = SFS::user() ? SFS::user()->GetVariable("clubId") : nullptr;
        return value != nullptr && value->ToText() == "C1";
    }));

    // A member sees the member panel.
    Pick(rig, "C2", 2);
    EXPECT_FALSE(rig.header->createButton->gameObject()->activeSelf());
    EXPECT_FALSE(rig.header->clubAddAmountButton->gameObject()->activeSelf());
    EXPECT_FALSE(rig.header->bottomPanel->activeSelf());
    EXPECT_TRUE(rig.header->memberPanel->activeSelf());

    // Closing clears the local id to an empty string, while the user variable is set to the text
    // "None".
    rig.lobby->OnClubClose();
    EXPECT_EQ(MyInfo::clubId, "");
    ASSERT_TRUE(WaitUntil([] {
        const auto* value = SFS::user()->GetVariable("clubId");
        return value != nullptr && value->ToText() == "None";
    }));
}

TEST_F(LobbyManagerTest, OnlyTheSelectedClubsNewAmountReachesTheHeader) {
    std::vector<std::string> clubs = {ClubText("C1", "Lotus", "ravi", 100),
                                      ClubText("C2", "Rose", "asha", 10)};
    Answer("ClubDetails", [&clubs](const realtime::DataObject&) { return Clubs(clubs); });
    Rig rig = BuildLobby();
    ASSERT_TRUE(WaitUntil([&] { return ClubNames(rig.clubParent).size() == 2; }));
    Pick(rig, "C1");
    // Both amounts change. Rose comes after Lotus, so a header that took every club's amount would
    // end at 99 instead of 175.
    clubs = {ClubText("C1", "Lotus", "ravi", 175), ClubText("C2", "Rose", "asha", 99)};
    // Sent directly, without a "ClubUpdate" push; the lobby handles the answer in the same way.
    SFS::SendExtensionRequest("ClubDetails", {});
    ASSERT_TRUE(WaitUntil([&] { return MyInfo::clubBalance == 175; }));
    EXPECT_EQ(rig.header->clubAmount(), 175);
    EXPECT_EQ(rig.header->clubAmountText[0]->text, "175");
}

TEST_F(LobbyManagerTest, TheTableListFollowsTheFiltersWithoutAskingAgain) {
    Rig rig = LobbyWithClubs({ClubText("C1", "Lotus", "ravi", 100)});
    // Must be set before Pick, which sends the request. The seat counts cover empty (0/6), part
    // filled (3/6, 2/4, 1/5) and full (6/6).
    Answer("GetRunningTables", [](const realtime::DataObject&) {
        return Tables({TableText("Empty", "Classic", "0", 6), TableText("Half", "Classic", "3", 6),
                       TableText("Full", "Classic", "6", 6), TableText("Wild", "NoLimit", "2", 4),
                       TableText("Twist", "Variation", "1", 5)});
    });
    Pick(rig, "C1");
    // The default filter is "All" with both seat filters off, so the five tables are all listed.
    ASSERT_TRUE(WaitUntil([&] { return TableNames(rig.tableParent).size() == 5; }));
    EXPECT_EQ(rig.lobby->filter.tableType, "All");
    auto* half = ListContainer::Rows<TableItemList>(rig.tableParent)[1];
    EXPECT_EQ(half->playersText->text, "3/6");
    EXPECT_EQ(half->bootText->text, "Boot: 500");
    EXPECT_EQ(half->minPlayerText->text, "Min Players: 2");
    EXPECT_EQ(half->buyInText->text, "Buy In: 5000");
    EXPECT_TRUE(half->gps->isOn());
    // TableText writes "isGps" as true and has no entry for ip, so this toggle is off.
    EXPECT_FALSE(half->ip->isOn());
    EXPECT_EQ(half->startTime, "10:00");

    struct Step {
        std::function<void(LobbyManager&)> act;
        std::vector<std::string> shown;
    };
    // Steps build on each other, as the filter keeps its state. Classic gives three tables; "free"
    // drops Full (6 of 6); "running" then drops Empty (0 seated) and leaves Half. With "running"
    // still on, Variation shows Twist, and All shows everything except Empty.
    const std::vector<Step> steps = {
        {[](LobbyManager& l) { l.OnClassicClick(true); }, {"Empty", "Half", "Full"}},
        {[](LobbyManager& l) { l.OnFreeClick(true); }, {"Empty", "Half"}},
        {[](LobbyManager& l) { l.OnRunningTableClick(true); }, {"Half"}},
        // Switching a type toggle off changes nothing.
        {[](LobbyManager& l) { l.OnNoLimitClick(false); }, {"Half"}},
        {[](LobbyManager& l) { l.OnFreeClick(false); }, {"Half", "Full"}},
        {[](LobbyManager& l) { l.OnVariationClick(true); }, {"Twist"}},
        {[](LobbyManager& l) { l.OnAllClick(true); }, {"Half", "Full", "Wild", "Twist"}},
        {[](LobbyManager& l) { l.OnRunningTableClick(false); },
         {"Empty", "Half", "Full", "Wild", "Twist"}},
    };
    for (std::size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        steps[k].act(*rig.lobby);
        // No waiting here: the list is rebuilt from records the lobby already holds before the
        // handler returns.
        EXPECT_EQ(TableNames(rig.tableParent), steps[k].shown);
        EXPECT_EQ(rig.tableParent->GetChild(0)->name, "TablesHeader");
    }
    Settle();
    // The single request is the one from Pick; eight filter steps added none.
    EXPECT_EQ(Received("GetRunningTables").size(), 1u);
}

TEST_F(LobbyManagerTest, TwoRecordsOfOneTableMakeOneRowThatTheLaterRefreshes) {
    Rig rig = LobbyWithClubs({ClubText("C1", "Lotus", "ravi", 100)});
    // The same table name twice, with 2 and then 4 seated. The name identifies the row, so the
    // second record updates the first one's row to "4/6".
    std::vector<std::string> tables = {TableText("Lotus", "Classic", "2", 6),
                                       TableText("Lotus", "Classic", "4", 6)};
    Answer("GetRunningTables", [&tables](const realtime::DataObject&) { return Tables(tables); });
    Pick(rig, "C1");
    ASSERT_TRUE(WaitUntil([&] { return TableNames(rig.tableParent).size() == 1; }));
    // Lets later changes come in, so a second row that appeared after the wait would still be
    // caught.
    Settle();
    ASSERT_EQ(TableNames(rig.tableParent), (std::vector<std::string>{"Lotus"}));
    EXPECT_EQ(ListContainer::Rows<TableItemList>(rig.tableParent)[0]->playersText->text, "4/6");

    // An empty answer leaves only the fixed first child.
    tables.clear();
    Pick(rig, "C1", 2);
    ASSERT_TRUE(WaitUntil([&] { return TableNames(rig.tableParent).empty(); }));
    ASSERT_EQ(rig.tableParent->childCount(), 1);
    EXPECT_EQ(rig.tableParent->GetChild(0)->name, "TablesHeader");
}

TEST_F(LobbyManagerTest, ATableRowEntersItsTable) {
    Rig rig = LobbyWithClubs({ClubText("C1", "Lotus", "ravi", 100)});
    Answer("GetRunningTables", [](const realtime::DataObject&) {
        return Tables({TableText("Lotus-1", "Classic", "2", 6)});
    });
    Pick(rig, "C1");
    ASSERT_TRUE(WaitUntil([&] { return TableNames(rig.tableParent).size() == 1; }));
    ASSERT_TRUE(
        Click(ListContainer::Rows<TableItemList>(rig.tableParent)[0]->joinButton->gameObject()));
    // Name and scene are checked without a wait: entering from a row sets both before Click
    // returns, and no join request is scripted.
    EXPECT_EQ(LobbyManager::roomName, "Lotus-1");
    EXPECT_EQ(ActiveScene(), "Gameplay");
}

TEST_F(LobbyManagerTest, AnEmptyPrivateTableNameSendsNothingAndShowsNoLoader) {
    Rig rig = LobbyWithClubs({});
    // The input field was not filled in, so the name is empty and the click must stop before the
    // loader is shown.
    ASSERT_TRUE(Click(rig.joinBtn->gameObject()));
    EXPECT_FALSE(LoaderShown());
    Settle();
    EXPECT_TRUE(Received("JoinPrivateRoom").empty());
}

TEST_F(LobbyManagerTest, APrivateJoinEntersTheTypedTableWhateverNameTheServerGives) {
    // The answer gives a different name on purpose: for a private join the typed name wins, unlike
    // a quick join, where the server's name is taken.
    Answer("JoinPrivateRoom", [](const realtime::DataObject&) { return Status(true, "other"); });
    Rig rig = LobbyWithClubs({});
    rig.privateRoomname->text("Secret Lotus");
    ASSERT_TRUE(Click(rig.joinBtn->gameObject()));
    EXPECT_TRUE(LoaderShown());
    ASSERT_TRUE(WaitUntil([&] { return ActiveScene() == "Gameplay"; }));
    EXPECT_EQ(Received("JoinPrivateRoom").at(0).GetUtfString("roomName"), "Secret Lotus");
    EXPECT_EQ(LobbyManager::roomName, "Secret Lotus");
}

TEST_F(LobbyManagerTest, ARefusedPrivateJoinHidesTheLoaderAndShowsTheServersReason) {
    Answer("JoinPrivateRoom",
           [](const realtime::DataObject&) { return Status(false, "No such table"); });
    Rig rig = LobbyWithClubs({});
    rig.privateRoomname->text("Nowhere");
    // Called directly instead of through the button; the test above covers the click.
    rig.lobby->JoinTableClick();
    ASSERT_TRUE(WaitUntil([&] { return !LoaderShown(); }));
    EXPECT_EQ(WarningShown(), "No such table");
    // Prefix and reason are logged without a space between them, and the test expects that exact
    // text.
    EXPECT_TRUE(Logged("Error OccuredNo such table"));
    EXPECT_EQ(LobbyManager::roomName, "");
    // An empty name shows that no scene was loaded, so the player is still in the lobby.
    EXPECT_EQ(ActiveScene(), "");
}

TEST_F(LobbyManagerTest, AJoinTableAnswerRemembersTheNewTableOrLogsTheRefusal) {
    LobbyWithClubs({});
    // Runs once per language, so the warning is compared with the text of the language set at that
    // moment.
    for (const char* language : {"En-IN", "Hi-IN"}) {
        SCOPED_TRACE(language);
        Localization::SetCurrentLanguage(language);
        server().Run([](server::World& world) {
            world.SendExtensionResponse("JoinTable", Status(true, "Club-Table-7"),
                                        world.FindUser("ravi"), nullptr);
        });
        ASSERT_TRUE(WaitUntil([] { return LobbyManager::roomName == "Club-Table-7"; }));
        EXPECT_EQ(WarningShown(), Localization::GetString("lobby_table_created"));
        // Without this the second round's wait would succeed at once on the name left by the
        // first.
        LobbyManager::roomName.clear();
    }
    // The loop ends in Hindi. Checking both literal texts proves that the key is really
    // translated, which the comparison inside the loop cannot show.
    EXPECT_EQ(Localization::GetString("lobby_table_created"), "टेबल बन गई");
    Localization::SetCurrentLanguage("En-IN");
    EXPECT_EQ(Localization::GetString("lobby_table_created"), "Table Create successfully");

    server().Run([](server::World& world) {
        world.SendExtensionResponse("JoinTable", Status(false, "Table name taken"),
                                    world.FindUser("ravi"), nullptr);
    });
    // The name is empty before the answer as well, so the log line is what tells that the refusal
    // has arrived.
    ASSERT_TRUE(WaitUntil([&] { return Logged("Error OccuredTable name taken"); }));
    EXPECT_EQ(LobbyManager::roomName, "");
    EXPECT_FALSE(LoaderShown());
}

TEST_F(LobbyManagerTest, SigningOutReturnsToLoginEvenWhenTheLogoutFails) {
    for (bool connected : {true, false}) {
        SCOPED_TRACE(connected ? "connected" : "gone");
        // The first round ends signed out, so the second must log in again before it builds its
        // lobby.
        if (!SFS::loggedIn())
            LoginAs("ravi");
        Rig rig = LobbyWithClubs({});
        // In the second round the connection is already gone when Logout runs, so it cannot
        // succeed on the server, yet the player must still end up at the login scene.
        if (!connected)
            SFS::Disconnect();
        rig.lobby->Logout();
        // The loader is up as soon as Logout returns, in both rounds.
        EXPECT_TRUE(LoaderShown());
        ASSERT_TRUE(WaitUntil([&] { return ActiveScene() == "Login"; }));
        EXPECT_FALSE(SFS::loggedIn());
    }
}

} // namespace
} // namespace client
