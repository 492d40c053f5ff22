/*
 * Checks how the scene hosts several tables at once: which one is in front, how many fit, and how
 * the player gets in and out. Tables are found in CommonHandler::tables under their room names,
 * and each has a tab and a canvas whose sorting order puts it in front or behind. Joining and
 * leaving go through the server, so results are awaited with WaitUntil or Settle before they are
 * checked. Leaving the last table ends in the lobby scene.
 */
#include "TableFixture.h"
#include "client/lobby/GameTableItemList.h"
#include "client/lobby/LobbyManager.h"
#include "client/scenes/gameplay/TeenPattiScene.h"
#include "client/session/CommonHandler.h"
#include "client/session/SFS.h"
#include "client/teenpatti/Table.h"
#include "client/teenpatti/TableToggle.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "server/core/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace client {
namespace {

class TableHostTest : public TableFixture {
protected:
    static int Order(Table* table) { return table->canvas->sortingOrder; }
    // Hides the fixture's Find, which searches within one table; in these tests a bare Find takes
    // a path from the scene's root.
    static engine::GameObject* Find(const std::string& path) {
        return engine::GameObject::Find(path);
    }
};

TEST_F(TableHostTest, HoldsThreeTablesAtMostAndTheChosenTabComesToTheFront) {
    Table* first = OpenTable("T1");
    Table* second = OpenTable("T2");
    engine::GameObject* plus = Find("Canvas/Tabs/PlusTab");
    ASSERT_NE(plus, nullptr);
    EXPECT_TRUE(plus->activeSelf());
    Table* third = OpenTable("T3");
    ASSERT_TRUE(first && second && third);
    EXPECT_FALSE(plus->activeSelf()) << "no room for a fourth table";
    EXPECT_EQ(Order(third), Table::kFrontOrder);
    EXPECT_EQ(Order(first), Table::kBackOrder);

    ASSERT_TRUE(Click(second->toggle.get()));
    EXPECT_EQ(Order(second), Table::kFrontOrder);
    EXPECT_EQ(Order(first), Table::kBackOrder);
    EXPECT_EQ(Order(third), Table::kBackOrder);
    for (Table* table : {first, second, third})
        EXPECT_EQ(table->toggle->GetComponent<TableToggle>()->isSitted, table == second);

    // OpenTable would wait for a view that never comes, so the steps of a join are made by hand. A
    // fourth table must not get into the map even though its room exists on the server.
    CreateRoom("cardroomZone", "T4");
    LobbyManager::roomName = "T4";
    GameTableItemList::OnJoinNewTable.Invoke();
    Settle();
    StepFrames(3);
    EXPECT_EQ(CommonHandler::tables.size(), 3u);
    EXPECT_EQ(CommonHandler::tables.count("T4"), 0u);
}

TEST_F(TableHostTest, LeavingOneOfTwoTablesKeepsTheSceneAndTheLastGoesToTheLobby) {
    Table* first = OpenTable("T1");
    Table* second = OpenTable("T2");
    // A reference of the test's own, because the table and its tab are destroyed on leaving. It
    // then tests false, whereas `second` must not be used again after that point.
    const engine::Ref<engine::GameObject> secondTab = second->toggle;
    ASSERT_TRUE(Press(second, "TopBar/LeaveButton"));
    ASSERT_TRUE(WaitUntil([] { return CommonHandler::tables.size() == 1; }));
    StepFrames(2);
    EXPECT_FALSE(secondTab) << "the tab goes with its table";
    EXPECT_EQ(Order(first), Table::kFrontOrder);
    EXPECT_TRUE(Find("Canvas/Tabs/PlusTab")->activeSelf());
    EXPECT_NE(engine::SceneManager::GetActiveScene().name(), CommonHandler::kLobbyScene);

    ASSERT_TRUE(Press(first, "TopBar/LeaveButton"));
    ASSERT_TRUE(WaitUntil([] {
        return engine::SceneManager::GetActiveScene().name() == CommonHandler::kLobbyScene;
    }));
}

TEST_F(TableHostTest, ATableThatCannotBeEnteredSaysWhyBesideTheWayBack) {
    // No room of this name was created, so the join fails. The refusal has to give a reason and
    // leave a working button to the lobby.
    LobbyManager::roomName = "Gone";
    TeenPattiScene::Build();
    engine::GameObject* refused = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (refused = Find("Canvas/JoinRefused")) != nullptr; }));
    EXPECT_NE(refused->FindChild("Reason")->GetComponent<engine::Label>()->text, "");
    EXPECT_TRUE(Logged("Eror In Room Join"));
    EXPECT_TRUE(CommonHandler::tables.empty());
    ASSERT_TRUE(Click(Find("Canvas/LobbyButton")));
    ASSERT_TRUE(WaitUntil([] {
        return engine::SceneManager::GetActiveScene().name() == CommonHandler::kLobbyScene;
    }));
}

TEST_F(TableHostTest, TheLobbyButtonLeavesEveryTableThenLoadsTheLobby) {
    OpenTable("T1");
    OpenTable("T2");
    ASSERT_TRUE(Click(Find("Canvas/LobbyButton")));
    ASSERT_TRUE(WaitUntil([] {
        return engine::SceneManager::GetActiveScene().name() == CommonHandler::kLobbyScene;
    }));
    EXPECT_TRUE(CommonHandler::tables.empty());
    // The server's rooms are waited for separately, since the lobby may be active before the last
    // leave has been answered.
    EXPECT_TRUE(WaitUntil([] { return SFS::joinedRooms().empty(); }));
}

TEST_F(TableHostTest, TheBrowserOpensAFurtherTableAndRefusesOneHeld) {
    OpenTable("T1");
    CreateRoom("cardroomZone", "T2");
    // The answer is scripted before the plus tab is clicked, as the click makes the browser ask
    // for the list. Every table travels as a JSON text of its own, with some numbers written as
    // strings.
    OnCommand("cardroomZone", "tables", "GetRunningTables",
              [](server::World& world, const server::ExtensionRequest& r) {
                  realtime::DataObject answer;
                  std::vector<std::string> texts;
                  for (const char* name : {"T1", "T2"})
                      texts.push_back(nlohmann::json{
                          {"tableName", name},
                          {"tableType", "Classic"},
                          {"currentPlayers", "2"},
                          {"totalPlayer", 5},
                          {"boot", "10"},
                          {"fee", 2}}.dump());
                  answer.PutUtfStringArray("GetRunningTables", texts);
                  world.SendExtensionResponse("GetRunningTables", answer, r.user, r.room.get());
              });
    ASSERT_TRUE(Click(Find("Canvas/Tabs/PlusTab")));
    engine::GameObject* list = Find("Canvas/TableBrowser/Box/Tables/Rows");
    ASSERT_NE(list, nullptr);
    // Two tables make three children: the first is not a table's row, so child 1 is T1 and child 2
    // is T2.
    ASSERT_TRUE(WaitUntil([&] { return list->childCount() == 3; }));

    // T1 is already open, so joining it must raise the warning and leave the map at one table.
    ASSERT_TRUE(Click(list->GetChild(1)->FindChild("JoinButton")));
    engine::GameObject* warning = Find("Canvas/TableBrowser/Box/OnTableWarning");
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->activeSelf());
    EXPECT_EQ(CommonHandler::tables.size(), 1u);

    ASSERT_TRUE(Click(list->GetChild(2)->FindChild("JoinButton")));
    ASSERT_TRUE(WaitUntil([] { return CommonHandler::tables.count("T2") == 1; }));
    EXPECT_FALSE(Find("Canvas/TableBrowser")) << "the browser closes on the join";
}

} // namespace
} // namespace client
