// The table's own commands and the server's closing notices: switching to another table,
// removing the table after its creator confirms, the table closing with the reason shown (its
// tab going with its room, the last one back to the lobby), the extension's minutes, the sound
// and music switches, the panel switcher, and the table's texts in the player's language.
#include "TableFixture.h"
#include "client/services/AudioPlayer.h"
#include "client/services/Localization.h"
#include "client/session/CommonHandler.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/teenpatti/GameManager.h"
#include "client/teenpatti/GamePanel.h"
#include "client/teenpatti/SFSManager.h"
#include "client/teenpatti/Table.h"
#include "client/teenpatti/TakeSeat.h"
#include "client/ui/PanelManager.h"
#include "client/ui/Toast.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "realtime/Room.h"
#include "server/core/World.h"

#include <gtest/gtest.h>

namespace client {
namespace {

// Each test opens real tables through the fixture, plays the server's part with Deliver, and then
// checks either the table's objects by path or the requests recorded on the server by Received.
class TableCommandsTest : public TableFixture {
protected:
    // Opens the table and sends it an "i" message for a hand in progress. The list has four seats:
    // the local player sits at index 1 between two others, and the empty name leaves index 3 free.
    // Tests that need the player's own controls start from here.
    Table* SeatedTable(const std::string& room) {
        Table* table = OpenTable(room);
        Deliver(room, "i", Info({"arun", kMe, "meena", ""}, true));
        return table;
    }
    // Looks at activeInHierarchy, so an object under a hidden parent counts as hidden too. A path
    // with no object also gives false, so a false result alone does not tell a hidden object from
    // an absent one.
    static bool Shown(Table* table, const std::string& path) {
        engine::GameObject* object = Find(table, path);
        return object && object->activeInHierarchy();
    }
    // Dereferences without checking, so the path must lead to an object that carries a Label.
    static std::string Text(Table* table, const std::string& path) {
        return Find(table, path)->GetComponent<engine::Label>()->text;
    }
};

TEST_F(TableCommandsTest, TheSwitchButtonAsksTheServerForAnotherTableFromThisTablesRoom) {
    SeatedTable("T1");
    Table* second = SeatedTable("T2");
    ASSERT_TRUE(Shown(second, "TopBar/SeatedControls/SwitchButton"));
    ASSERT_TRUE(Press(second, "TopBar/SeatedControls/SwitchButton"));
    // The wait is satisfied by one or more requests, so the exact count after Settle is what
    // catches a press that sends twice. The zero size shows that the request carries no
    // parameters.
    ASSERT_TRUE(WaitForRequests("switchTable", 1));
    Settle();
    EXPECT_EQ(Received("switchTable").size(), 1u);
    EXPECT_EQ(Received("switchTable")[0].size(), 0u);
}

TEST_F(TableCommandsTest, ASwitchOpensTheTableTheServerSeatsThePlayerAtInPlaceOfThisOne) {
    Table* table = SeatedTable("T1");
    // Held as a Ref because the test outlives the tab: the reference turns false once the object
    // is gone, where a plain pointer would dangle.
    const engine::Ref<engine::GameObject> tab = table->toggle;
    // In a refusal "name" carries the reason for the player, while in an accepted switch the same
    // key carries the new room's name. Only "status" tells them apart. The refused table has to
    // stay open.
    realtime::DataObject refused;
    refused.PutBool("status", false);
    refused.PutUtfString("name", "No other table of this kind has a seat for your chips");
    Deliver("T1", "switchTable", refused);
    EXPECT_EQ(WarningShown(), "No other table of this kind has a seat for your chips");
    EXPECT_EQ(CommonHandler::tables.count("T1"), 1u);

    // The room has to exist on the server before the reply names it, because the client goes on to
    // join it.
    CreateRoom("cardroomZone", "T9");
    realtime::DataObject moved;
    moved.PutBool("status", true);
    moved.PutUtfString("name", "T9");
    Deliver("T1", "switchTable", moved);
    ASSERT_TRUE(WaitUntil([] { return CommonHandler::tables.count("T9") == 1; }));
    StepFrames(2);
    EXPECT_EQ(CommonHandler::tables.size(), 1u);
    EXPECT_FALSE(tab) << "the table left goes with its tab";
    EXPECT_NE(engine::SceneManager::GetActiveScene().name(), CommonHandler::kLobbyScene);
    // Leaving T1's room takes a round trip to the server, so this is polled rather than read once.
    // The list must end up holding T9 alone.
    EXPECT_TRUE(WaitUntil([] {
        const auto rooms = SFS::joinedRooms();
        return rooms.size() == 1 && rooms[0]->name() == "T9";
    }));
}

// Goes through the confirmation twice, first closing it and then confirming. The single request
// counted at the end covers both rounds.
TEST_F(TableCommandsTest, RemovingTheTableAsksItsCreatorFirst) {
    // The local player is made the creator before the table opens, as removal is the creator's
    // command.
    MyInfo::clubCreator = kMe;
    Table* table = SeatedTable("T1");
    ASSERT_TRUE(Press(table, "TopBar/RemoveButton"));
    ASSERT_TRUE(Shown(table, "RemoveConfirm"));
    ASSERT_TRUE(Press(table, "RemoveConfirm/Box/Close"));
    EXPECT_FALSE(Shown(table, "RemoveConfirm"));
    ASSERT_TRUE(Press(table, "TopBar/RemoveButton"));
    ASSERT_TRUE(Press(table, "RemoveConfirm/Box/ConfirmButton"));
    ASSERT_TRUE(WaitForRequests("RemoveRoom", 1));
    Settle();
    EXPECT_EQ(Received("RemoveRoom").size(), 1u) << "the cancelled removal sent nothing";
    EXPECT_FALSE(Shown(table, "RemoveConfirm"));
}

// The name becomes the test's suffix, the command is what the server sends, and the shown text is
// expected twice: on the table's notice at once, and in the toast after the room has gone.
struct ClosingCase {
    const char* name;
    const char* command;
    const char* shown;
};

// Inherits the helpers of TableCommandsTest and adds the parameter. The TEST_F cases of the base
// are not run again for it.
class TableClosingTest : public TableCommandsTest,
                         public ::testing::WithParamInterface<ClosingCase> {};

// Works in two stages, because closing one table of several differs from closing the last. T2 goes
// first while T1 keeps the client at the tables, then T1 goes and the lobby scene must become
// active.
TEST_P(TableClosingTest, TheNoticeSaysWhyAndTheTabGoesWithTheRoomTheLastToTheLobby) {
    Table* first = SeatedTable("T1");
    Table* second = SeatedTable("T2");
    const engine::Ref<engine::GameObject> secondTab = second->toggle;
    // Removes the room on the server side, so the client learns of it only through the connection,
    // as it would in play.
    const auto removeRoom = [&](const std::string& name) {
        server().Run(
            [&](server::World& world) { world.RemoveRoom(world.FindRoom("cardroomZone", name)); });
    };
    // The hand in play goes on: the table stays playable and says why it is closing.
    Deliver("T2", GetParam().command, realtime::DataObject{});
    EXPECT_TRUE(Shown(second, "Notification"));
    EXPECT_EQ(Text(second, "Notification/Text"), GetParam().shown);
    // The notice alone closes nothing: both tables are still listed and no toast is queued until
    // the room itself goes.
    EXPECT_EQ(CommonHandler::tables.size(), 2u);
    EXPECT_TRUE(Toast::msgs.empty());

    removeRoom("T2");
    ASSERT_TRUE(WaitUntil([] { return CommonHandler::tables.size() == 1; }));
    StepFrames(2);
    EXPECT_FALSE(secondTab);
    EXPECT_EQ(CommonHandler::tables.count("T1"), 1u);
    // The toast repeats the reason given earlier by the notice, so the table must have kept that
    // text until its room went.
    ASSERT_EQ(Toast::msgs.size(), 1u);
    EXPECT_EQ(Toast::msgs.front(), GetParam().shown);
    EXPECT_EQ(SFS::joinedRooms().size(), 1u);

    // Emptied so that the later count of one stands for T1's toast alone and the front entry
    // cannot be the one left by T2.
    Toast::msgs.clear();
    // Deliver returns only after the client has received a response, so the reason is known before
    // the room is removed. In the other order the table would close as an unannounced one.
    Deliver("T1", GetParam().command, realtime::DataObject{});
    removeRoom("T1");
    ASSERT_TRUE(WaitUntil([] {
        return engine::SceneManager::GetActiveScene().name() == CommonHandler::kLobbyScene;
    }));
    // The lobby's toast shows it: the queue outlives the scene.
    ASSERT_EQ(Toast::msgs.size(), 1u);
    EXPECT_EQ(Toast::msgs.front(), GetParam().shown);
    (void)first;
}

// No closing command is delivered here, so there is no reason to repeat and the toast falls back
// to the general text.
TEST_F(TableCommandsTest, ATableWhoseRoomGoesUnannouncedClosesSayingTheGameIsOver) {
    Table* table = SeatedTable("T1");
    const engine::Ref<engine::GameObject> tab = table->toggle;
    // A second table keeps the client away from the lobby, so that only the closing of T1 is seen.
    SeatedTable("T2");
    server().Run(
        [](server::World& world) { world.RemoveRoom(world.FindRoom("cardroomZone", "T1")); });
    ASSERT_TRUE(WaitUntil([] { return CommonHandler::tables.size() == 1; }));
    StepFrames(2);
    EXPECT_FALSE(tab);
    ASSERT_EQ(Toast::msgs.size(), 1u);
    EXPECT_EQ(Toast::msgs.front(), "Game is already over. Join Another table");
}

// The generator gives each case a readable suffix, such as Disbanded. GoogleTest requires these
// names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Notices, TableClosingTest,
                         ::testing::Values(ClosingCase{"Disbanded", "DisbandRoom",
                                                       "Room is disband by owner, Leave!"},
                                           ClosingCase{"AutoRemoved", "AutoExtension",
                                                       "Room is being removed! Leave the Room!"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The number comes from the message: a remainingTime of 12 must appear as "12 minutes" at T2,
// while T1, which got no message, shows nothing.
TEST_F(TableCommandsTest, TheExtensionNoticeShowsTheServersMinutesAtItsTableOnly) {
    Table* first = SeatedTable("T1");
    Table* second = SeatedTable("T2");
    realtime::DataObject remaining;
    remaining.PutInt("remainingTime", 12);
    Deliver("T2", "AutoExtensionNotify", remaining);
    EXPECT_TRUE(Shown(second, "Notification"));
    EXPECT_EQ(Text(second, "Notification/Text"), "Table will be auto removed after 12 minutes.");
    EXPECT_FALSE(Shown(first, "Notification"));
    ASSERT_TRUE(Press(second, "Notification/CloseButton"));
    EXPECT_FALSE(Shown(second, "Notification"));
}

// The switches belong to AudioPlayer and not to a table, so a press at one table has to redraw the
// buttons of the others.
TEST_F(TableCommandsTest, TheSoundAndMusicSwitchesTurnBothOffAndEveryTableShowsIt) {
    Table* first = SeatedTable("T1");
    Table* second = SeatedTable("T2");
    ASSERT_TRUE(AudioPlayer::isEffectsOn());
    ASSERT_TRUE(Shown(first, "TopBar/SoundButton/On"));
    ASSERT_FALSE(Shown(first, "TopBar/SoundButton/Off"));
    ASSERT_TRUE(Press(second, "TopBar/SoundButton"));
    EXPECT_FALSE(AudioPlayer::isEffectsOn());
    for (Table* table : {first, second}) {
        EXPECT_TRUE(Shown(table, "TopBar/SoundButton/Off"));
        EXPECT_FALSE(Shown(table, "TopBar/SoundButton/On"));
        // Only the sound was pressed, so the music switch must still show its On picture.
        EXPECT_TRUE(Shown(table, "TopBar/MusicButton/On"));
    }
    ASSERT_TRUE(Press(first, "TopBar/MusicButton"));
    EXPECT_FALSE(AudioPlayer::isMusicOn());
    EXPECT_TRUE(Shown(second, "TopBar/MusicButton/Off"));
    // A table opened later starts with the switches as the player left them.
    Table* third = OpenTable("T3");
    EXPECT_TRUE(Shown(third, "TopBar/SoundButton/Off"));
    EXPECT_TRUE(Shown(third, "TopBar/MusicButton/Off"));
    // Switches both back on from the table opened last, which also shows that the change reaches
    // the first table in this direction.
    ASSERT_TRUE(Press(third, "TopBar/SoundButton"));
    ASSERT_TRUE(Press(third, "TopBar/MusicButton"));
    EXPECT_TRUE(AudioPlayer::isEffectsOn());
    EXPECT_TRUE(AudioPlayer::isMusicOn());
    EXPECT_TRUE(Shown(first, "TopBar/SoundButton/On"));
}

// Boot, deal and turn are delivered in the order of a real hand, which brings up the see button.
// Then the server's "cs" arrives without the player having pressed anything.
TEST_F(TableCommandsTest, TheServerMakingTheLocalPlayerSeeTakesTheSeeButtonAway) {
    Table* table = SeatedTable("T1");
    realtime::DataObject boot;
    boot.PutUtfStringArray("u", {"arun", kMe, "meena"});
    boot.PutInt("ba", 10);
    Deliver("T1", "bc", boot);
    // Only the local player's hand has codes; the empty strings stand for hands the client is not
    // told.
    Deliver("T1", "pc", Cards({"arun", kMe, "meena"}, {"", "14_1,13_1,12_1", ""}));
    Deliver("T1", "ts", Turn(kMe, 10, 20));
    ASSERT_TRUE(Shown(table, "BettingPanel/Controls/SeeCardsButton"));
    realtime::DataObject seen;
    seen.PutUtfString("u", kMe);
    Deliver("T1", "cs", seen);
    EXPECT_FALSE(Shown(table, "BettingPanel/Controls/SeeCardsButton"));
    // The sprites follow the order of the dealt codes, each with "card_" before it: 14_1 becomes
    // card_14_1.
    EXPECT_EQ(ShownCards(table, *SeatOf(table, kMe)),
              (std::vector<std::string>{"card_14_1", "card_13_1", "card_12_1"}));
    // The last two arguments are a counter of 15 and blind false, as the player has now seen the
    // cards.
    Deliver("T1", "ts", Turn(kMe, 20, 40, 15, false));
    EXPECT_FALSE(Shown(table, "BettingPanel/Controls/SeeCardsButton")) << "nor at the next turn";
}

// The offer comes from the "i" message, whose buy-in runs from 100 to 900. With the slider
// untouched, the text and the request must both say the lower limit, 100.
TEST_F(TableCommandsTest, ABuyInLeftAsOfferedSendsWhatThePopUpSays) {
    Table* table = OpenTable("T1");
    Deliver("T1", "i", Info({"arun", "", "", ""}));
    GameManager& game = Game(table);
    ASSERT_TRUE(Click(game.player[1].takeSeat->gameObject()));
    realtime::DataObject balance;
    // The pop-up waits for this reply: taking the seat asks first, and the balance of 1500 covers
    // the whole range.
    balance.PutBool("isBuy", true);
    balance.PutDouble("balance", 1500);
    Deliver("T1", "PlayerBalance", balance);
    ASSERT_TRUE(game.buyInObject->activeSelf());
    EXPECT_EQ(game.buyInText->text, "Buy-In: 100");
    ASSERT_TRUE(Press(table, "BuyInPopUp/Box/ConfirmButton"));
    ASSERT_TRUE(WaitForRequests("selectSeat", 1));
    EXPECT_EQ(Received("selectSeat")[0].GetInt("buyIn"), 100);
    // A later table information keeps the player's choice and says it.
    game.buyInSlider->value(450);
    // The message repeats the same limits of 100 and 900. A table that reset its slider on each
    // one would fall back to 100 instead of keeping 450.
    Deliver("T1", "i", Info({"arun", "", "", ""}));
    EXPECT_EQ(game.buyInSlider->value(), 450);
    EXPECT_EQ(game.buyInText->text, "Buy-In: 450");
}

TEST_F(TableCommandsTest, EachTableNamesItsOwnRoomNotTheOneOpenedLast) {
    Table* first = SeatedTable("T1");
    Table* second = SeatedTable("T2");
    // By now LobbyManager::roomName holds T2, the room opened last. Sending T1 its information
    // again makes it fill in its texts once more, so a table that read the shared name would now
    // show T2.
    Deliver("T1", "i", Info({"arun", kMe, "meena", ""}, true));
    EXPECT_EQ(Game(first).tableIdText->text, "T1");
    EXPECT_EQ(Game(second).tableIdText->text, "T2");
}

// Builds three bare panels instead of a table. ActivatePanel is given a string, which has to find
// the panel holding the matching enum value.
TEST_F(TableCommandsTest, ThePanelAskedForStaysAndTheOthersHide) {
    engine::GameObject* root = engine::GameObject::Create("Panels");
    const auto panel = [&](const char* name, GamePanel::PanelName which) {
        engine::GameObject* object = engine::GameObject::Create(name, root);
        object->AddComponent<GamePanel>()->panelName = which;
        return object;
    };
    engine::GameObject* game = panel("Game", GamePanel::PanelName::Game);
    engine::GameObject* lobby = panel("Lobby", GamePanel::PanelName::Lobby);
    engine::GameObject* login = panel("Login", GamePanel::PanelName::Login);
    StepFrames(1);
    PanelManager::ActivatePanel("Lobby");
    EXPECT_TRUE(lobby->activeSelf());
    EXPECT_FALSE(game->activeSelf());
    EXPECT_FALSE(login->activeSelf());
    EXPECT_TRUE(lobby->GetComponent<GamePanel>()->isActivated);
}

TEST_F(TableCommandsTest, TheTablesTextsComeFromThePackInUse) {
    // Chosen before the table opens, so that its texts are made from this pack from the start.
    Localization::ChooseLanguage("Hi-IN");
    StepFrames(1);
    Table* table = SeatedTable("T1");
    GameManager& game = Game(table);
    EXPECT_EQ(game.minBuyInText->text, Localization::GetString("table_min_buy_in_value", {"100"}));
    // Equality with GetString would also hold if the pack gave back English, so these checks ask
    // that the amount was filled in and that the English word is absent.
    EXPECT_NE(game.minBuyInText->text.find("100"), std::string::npos);
    EXPECT_EQ(game.minBuyInText->text.find("Min"), std::string::npos) << game.minBuyInText->text;
    EXPECT_EQ(Text(table, "TopBar/LeaveButton/Text"), Localization::GetString("table_leave"));
    EXPECT_NE(Text(table, "TopBar/LeaveButton/Text"), "Leave");
    // The server sends its reasons in English. The warning must match what ServerText makes of the
    // sentence and must differ from the sentence itself.
    realtime::DataObject refused;
    refused.PutBool("status", false);
    refused.PutUtfString("command", "bp");
    refused.PutUtfString("message", "It is not your turn");
    Deliver("T1", "ActionRefused", refused);
    EXPECT_EQ(WarningShown(), Localization::ServerText("It is not your turn"));
    EXPECT_NE(WarningShown(), "It is not your turn");
    // A change of language reaches the table's fixed texts at once.
    Localization::ChooseLanguage("En-IN");
    StepFrames(1);
    EXPECT_EQ(Text(table, "TopBar/LeaveButton/Text"), "Leave");
}

} // namespace
} // namespace client
