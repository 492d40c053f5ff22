// The club screens in the "Lobby" scene as the app builds it, against scripted answers: the
// manager finds his six club buttons and a member his three, each screen asks for what it shows
// when it opens (and none when the lobby opens), and the leave form comes filled with the club's
// id and goes back to the tables once the club is left.
#include "ClubsFixture.h"
#include "client/clubs/ClubsCommands.h"
#include "client/lobby/LobbyCommands.h"
#include "client/scenes/Scenes.h"
#include "client/session/MyInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace client {
namespace {

using engine::GameObject;

// A lobby answer with a single club, packed as JSON text in a string array. The manager's name
// decides which buttons appear: the tests get the manager's panel with "ravi" and the member's
// with "asha".
realtime::DataObject OneClub(const std::string& manager) {
    realtime::DataObject answer;
    answer.PutUtfStringArray("clubDetails",
                             {nlohmann::json{{"ClubId", "C1"},
                                             {"clubName", "Lotus"},
                                             {"username", manager},
                                             {"clubAmount", 2500},
                                             {"joinedPlayer", nlohmann::json::object()}}
                                  .dump()});
    return answer;
}

// Runs the real "Lobby" scene and finds its objects by path. OpenLobby has to come first in a
// test, since the other helpers look below the scene's canvas.
class ClubSectionsSceneTest : public ClubsFixture {
protected:
    void SetUp() override {
        ClubsFixture::SetUp();
        // The id is shared by the whole class. With it emptied, the "C1" that the tests look for
        // has to come from the lobby's answer.
        MyInfo::clubId.clear();
        Scenes::RegisterAll();
    }

    // The lobby with "Lotus" open, managed by `manager`.
    void OpenLobby(const std::string& manager) {
        // The answer is scripted before the scene loads, because the lobby asks for the clubs as
        // it opens. The club header turning active shows that the answer has arrived, and settling
        // afterwards gives any further request time to go out.
        AnswerWith(lobby_commands::kClubDetails, OneClub(manager));
        engine::SceneManager::LoadScene("Lobby");
        ASSERT_TRUE(WaitUntil([&] { return At("Menu/Tables/ClubHeader")->activeSelf(); }));
        Settle();
    }

    // Paths start below the canvas. A path that leads nowhere is reported by name, which tells a
    // renamed object from a wrong state.
    GameObject* At(const std::string& path) {
        GameObject* canvas = GameObject::Find("Canvas");
        GameObject* object = canvas ? canvas->FindChild(path) : nullptr;
        EXPECT_NE(object, nullptr) << path;
        return object;
    }

    bool Shown(const std::string& section) { return At("Menu/" + section)->activeSelf(); }

    void Press(const std::string& path) { ASSERT_TRUE(Click(At(path))); }

    static constexpr const char* kManager = "Menu/Tables/ClubHeader/ManagerPanel/";
    static constexpr const char* kMember = "Menu/Tables/ClubHeader/MemberPanel/";
};

// Each button must open its section, hide the tables and cause a request for the open club. The
// check before the presses matters: had the lobby asked already, the later waits could be met by
// those requests.
TEST_F(ClubSectionsSceneTest, ManagersClubButtonsOpenTheirScreensWhichAskForWhatTheyShow) {
    OpenLobby("ravi");
    EXPECT_TRUE(At("Menu/Tables/ClubHeader/ManagerPanel")->activeSelf());
    EXPECT_FALSE(At("Menu/Tables/ClubHeader/MemberPanel")->activeSelf());
    for (const char* command : {clubs_commands::kGetClubMemberDetail, clubs_commands::kTradeRecord,
                                clubs_commands::kClubData, clubs_commands::kGetAllClubRequest})
        EXPECT_TRUE(Received(command).empty()) << command << " asked when the lobby opened";

    struct Case {
        const char* button;
        const char* section;
        const char* command;
    };
    const Case cases[] = {
        {"MembersButton", "Members", clubs_commands::kGetClubMemberDetail},
        {"ChipsButton", "ChipCounter", clubs_commands::kGetClubMemberDetail},
        {"TradesButton", "TradeRecords", clubs_commands::kTradeRecord},
        {"StatisticsButton", "Statistics", clubs_commands::kClubData},
    };
    // Members and ChipCounter send the same command, so the requests are counted for each command.
    // The second of the two waits for a total of 2; waiting for 1 would pass on the request of the
    // first screen.
    std::map<std::string, std::size_t> asked;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Press(std::string(kManager) + c.button);
        EXPECT_TRUE(Shown(c.section));
        EXPECT_FALSE(Shown("Tables"));
        ASSERT_TRUE(WaitForRequests(c.command, ++asked[c.command]));
        EXPECT_EQ(Received(c.command).back().GetUtfString("clubId"), "C1");
        // Going back also prepares the next round, as the buttons sit in the header of the tables
        // section.
        Press("Menu/" + std::string(c.section) + "/Back");
        EXPECT_TRUE(Shown("Tables"));
    }
    // The disband form sends nothing on opening, so it stays out of the table above; it only has
    // to come filled with the club's id.
    Press(std::string(kManager) + "DisbandButton");
    EXPECT_TRUE(Shown("DisbandClub"));
    EXPECT_EQ(At("Menu/DisbandClub/Body/ClubId")->GetComponent<engine::InputField>()->text(), "C1");
}

// Follows a member through the three buttons of the panel. The first two screens are opened and
// left again, so that the leave form is reached from the tables as it would be in use.
TEST_F(ClubSectionsSceneTest, MemberLeavesFromAFilledFormAndIsBackAtTheTables) {
    OpenLobby("asha");
    EXPECT_FALSE(At("Menu/Tables/ClubHeader/ManagerPanel")->activeSelf());
    EXPECT_TRUE(At("Menu/Tables/ClubHeader/MemberPanel")->activeSelf());
    Press(std::string(kMember) + "AskChipsButton");
    EXPECT_TRUE(Shown("AskForChips"));
    Press("Menu/AskForChips/Back");
    Press(std::string(kMember) + "TradesButton");
    ASSERT_TRUE(WaitForRequests(clubs_commands::kTradeRecord, 1));
    Press("Menu/TradeRecords/Back");

    // The answer names the club "ClubId", while the request carries it as "clubId"; the two
    // spellings are not interchangeable.
    realtime::DataObject left = Status(true);
    left.PutUtfString("ClubId", "C1");
    AnswerWith(clubs_commands::kLeaveClub, left);
    // Leaving makes the lobby ask for the clubs again, so the empty list has to be in place before
    // the confirm. With the old answer still scripted, "Lotus" would come back and its header
    // would stay.
    AnswerWith(lobby_commands::kClubDetails, realtime::DataObject{});
    Press(std::string(kMember) + "LeaveButton");
    ASSERT_TRUE(Shown("LeaveClub"));
    EXPECT_EQ(At("Menu/LeaveClub/Body/ClubId")->GetComponent<engine::InputField>()->text(), "C1");
    Press("Menu/LeaveClub/Body/Confirm");
    // The first of these requests came from opening the lobby, so the second is the one that
    // follows the leave.
    ASSERT_TRUE(WaitForRequests(lobby_commands::kClubDetails, 2));
    EXPECT_EQ(Received(clubs_commands::kLeaveClub).at(0).GetUtfString("clubId"), "C1");
    ASSERT_TRUE(WaitUntil([&] { return Shown("Tables"); }));
    EXPECT_FALSE(At("Menu/Tables/ClubHeader")->activeSelf());
    // The clubs' answer closes the loader the leave opened.
    EXPECT_TRUE(WaitUntil([&] { return !LoaderShown(); }));
}

} // namespace
} // namespace client
