// The "Lobby" scene as the app builds it, against the reference server on loopback answering the
// lobby's commands from each test's script: it fits small and large windows with its lists
// filled, opens the club the player picks, filters its tables, shows every refusal, creates a
// table that then shows in the list, and enters a table through the "Gameplay" scene and back.
#include "LobbyFixture.h"
#include "client/lobby/ClubAmountUpdates.h"
#include "client/lobby/ClubItemList.h"
#include "client/lobby/TableItemList.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/Scenes.h"
#include "client/services/AudioPlayer.h"
#include "client/services/Vibration.h"
#include "client/session/MyInfo.h"
#include "client/teenpatti/TableToggle.h"
#include "client/ui/ListContainer.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>
#include <mutex>
#include <sstream>

namespace client {
namespace {

using engine::GameObject;

// Drives the lobby scene by clicks and typing on objects found by their path under "Canvas", and
// reads back labels, rows and the requests the server received. SetUp scripts the answers for the
// clubs and their tables first; OpenLobby then loads the scene and returns once table rows are
// there, so a test that changes the first list must do so before calling it. Later answers for a
// command take the place of SetUp's. The table list lotus_ is shared by those answers and the test
// body, so both sides take mutex_ to touch it.
class LobbySceneTest : public LobbyFixture {
protected:
    void SetUp() override {
        MyInfo::username = "ravi";
        MyInfo::myBalance = 12000;
        LoginAs("ravi");
        Scenes::RegisterAll();
        // Lotus is run by ravi, the player signed in here, and Rose by asha, so the two clubs
        // cover both the manager's and the member's header. Lotus stands first because the lobby
        // opens the first club by itself.
        Answer("ClubDetails", [](const realtime::DataObject&) {
            return Clubs(
                {ClubText("C1", "Lotus", "ravi", 2500, 3), ClubText("C2", "Rose", "asha", 900, 8)});
        });
        // A request without a club id, or with one other than "C1", gets an empty list. The answer
        // is built from lotus_ at the moment of the request, so tables added later show only when
        // the client asks again.
        Answer("GetRunningTables", [this](const realtime::DataObject& request) {
            std::lock_guard lock(mutex_);
            return Tables(request.GetOr("clubid", "") == "C1" ? lotus_
                                                              : std::vector<std::string>{});
        });
    }

    // The lobby, with the player's first club opened and its tables listed.
    void OpenLobby() {
        engine::SceneManager::LoadScene("Lobby");
        // The wait ends at the first row, so lotus_ must hold at least one table when the lobby
        // opens.
        ASSERT_TRUE(
            WaitUntil([&] { return !Rows<TableItemList>("Menu/Tables/TableList/Rows").empty(); }));
        StepFrames(1);
    }

    // Reaches hidden objects too, which is how the tests can check that a section is not active. A
    // missing path is reported with its text, but null still comes back: Widget and Text
    // dereference it, so their paths must exist.
    GameObject* At(const std::string& path) {
        GameObject* object = GameObject::Find("Canvas")->FindChild(path);
        EXPECT_NE(object, nullptr) << path;
        return object;
    }
    template <class T> T* Widget(const std::string& path) { return At(path)->GetComponent<T>(); }
    std::string Text(const std::string& path) { return Widget<engine::Label>(path)->text; }
    // Gives an empty list while the canvas or the list object is absent, so it can be polled
    // during a scene change without failing the test.
    template <class T> std::vector<T*> Rows(const std::string& path) {
        GameObject* canvas = GameObject::Find("Canvas");
        GameObject* list = canvas ? canvas->FindChild(path) : nullptr;
        return list ? ListContainer::Rows<T>(list) : std::vector<T*>{};
    }
    // Names come in the order of the rows and include rows scrolled out of view: with 43 tables it
    // returns 43 names though fewer than 8 rows are active.
    std::vector<std::string> TableNames() {
        std::vector<std::string> names;
        for (TableItemList* row : Rows<TableItemList>("Menu/Tables/TableList/Rows"))
            names.push_back(row->tableName());
        return names;
    }
    void Add(const std::string& table) {
        std::lock_guard lock(mutex_);
        lotus_.push_back(table);
    }

    // What is drawn and pokes out of the window's margin (a full-screen background or shade
    // aside), clipped as the scroll views clip it.
    std::vector<std::string> Overhangs() {
        std::vector<engine::DrawItem> items;
        engine::Layout::CollectDrawList(items);
        const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
        // The margin is kept in canvas units, so it is scaled to pixels for this window, then
        // eased by half a pixel against rounding. A margin of 20 units at scale 0.5, for example,
        // would be checked as 9.5 pixels.
        const float margin =
            SceneBuilder::kScreenMargin *
                GameObject::Find("Canvas")->GetComponent<engine::Canvas>()->ScaleFor(w, h) -
            0.5f;
        std::vector<std::string> out;
        for (const engine::DrawItem& item : items) {
            const engine::Rect r = item.screenRect;
            // The overlap of the item and its clip rectangle is what the player can see. A row
            // half scrolled out of its list is judged by the visible half alone.
            const float x0 = std::max(r.x, item.clipRect.x), y0 = std::max(r.y, item.clipRect.y);
            const float x1 = std::min(r.xMax(), item.clipRect.xMax());
            const float y1 = std::min(r.yMax(), item.clipRect.yMax());
            // Nothing is left after clipping, as for a row wholly outside its list's view, so its
            // place does not matter.
            if (x1 <= x0 || y1 <= y0)
                continue;
            // Backgrounds and shades are told by their reach, not by name: whatever touches all
            // four window edges within half a pixel is passed over. An item that reaches only some
            // of the edges is still checked.
            const bool fillsScreen = x0 <= 0.5f && y0 <= 0.5f && x1 >= w - 0.5f && y1 >= h - 0.5f;
            if (fillsScreen)
                continue;
            if (x0 < margin || y0 < margin || x1 > w - margin || y1 > h - margin) {
                std::ostringstream at;
                at << item.object->name << " at " << x0 << "," << y0 << " to " << x1 << "," << y1;
                out.push_back(at.str());
            }
        }
        return out;
    }

    std::mutex mutex_;
    // The tables of "Lotus" (managed by ravi); "Rose" (managed by asha) has none.
    std::vector<std::string> lotus_ = {TableText("Jasmine", "Classic", "2", 6),
                                       TableText("Tulsi", "NoLimit", "0", 5),
                                       TableText("Neem", "Classic", "4", 4)};
};

class LobbySceneSizeTest : public LobbySceneTest,
                           public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(LobbySceneSizeTest, EverySectionStaysInsideTheWindowWithItsListsFilled) {
    // The size is set before the scene loads, so that the lobby is laid out for this window from
    // the start.
    engine::Screen::SetSize(GetParam().first, GetParam().second);
    // Together with the three tables of lotus_ this makes the 43 expected below, far more than fit
    // in view, so the list has to scroll and clip.
    for (int i = 0; i < 40; ++i)
        Add(TableText("Extra" + std::to_string(i), "Classic", "1", 6));
    OpenLobby();
    EXPECT_EQ(Rows<ClubItemList>("Menu/Clubs/ClubList/Rows").size(), 2u);
    EXPECT_EQ(TableNames().size(), 43u);
    int shown = 0;
    for (TableItemList* row : Rows<TableItemList>("Menu/Tables/TableList/Rows"))
        shown += row->gameObject()->activeSelf();
    EXPECT_GT(shown, 3);
    EXPECT_LT(shown, 8) << "only the rows in view are active";
    for (const std::string& overhang : Overhangs())
        ADD_FAILURE() << "tables: " << overhang;
    // Each pair is the button to click and the name of the section under "Menu" that it opens. The
    // last button belongs to the manager's panel, so it can be clicked only while a club run by
    // ravi is open.
    const std::pair<const char*, const char*> kSections[] = {
        {"TopBar/SettingsButton", "Settings"},
        {"TopBar/HowToPlayButton", "HowToPlay"},
        {"Menu/Tables/ClubHeader/ManagerPanel/CreateTableButton", "CreateTable"}};
    for (const auto& [button, section] : kSections) {
        SCOPED_TRACE(section);
        ASSERT_TRUE(Click(At(button)));
        // A frame passes before the section is measured, so that the draw list holds the section
        // just opened rather than the tables.
        StepFrames(1);
        EXPECT_TRUE(At(std::string("Menu/") + section)->activeSelf());
        EXPECT_FALSE(At("Menu/Tables")->activeSelf());
        for (const std::string& overhang : Overhangs())
            ADD_FAILURE() << overhang;
        // Going back is more than a check: the next button may sit inside "Menu/Tables", which is
        // hidden while a section is open.
        ASSERT_TRUE(Click(At(std::string("Menu/") + section + "/Back")));
        StepFrames(1);
        EXPECT_TRUE(At("Menu/Tables")->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LobbySceneSizeTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{800, 600}),
                         [](const auto& info) {
                             // The test framework takes only letters, digits and underscores in
                             // these names, hence "At1280x720".
                             return "At" + std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

TEST_F(LobbySceneTest, TheFirstClubOpensAndPickingAnotherShowsItsHeaderAndAsksForItsTables) {
    OpenLobby();
    EXPECT_EQ(Text("TopBar/PlayerName"), "ravi");
    EXPECT_EQ(Text("TopBar/PlayerBalance"), "12000");
    // Exactly one request shows that the lobby asks for the tables of the club it opens and not
    // for those of every club listed.
    ASSERT_EQ(Received("GetRunningTables").size(), 1u);
    EXPECT_EQ(Received("GetRunningTables")[0].GetUtfString("clubid"), "C1");
    EXPECT_TRUE(At("Menu/Tables/ClubHeader")->activeSelf());
    EXPECT_EQ(Text("Menu/Tables/ClubHeader/ClubName"), "Lotus");
    EXPECT_EQ(Text("Menu/Tables/ClubHeader/ClubAmount"), "2500");
    EXPECT_TRUE(At("Menu/Tables/ClubHeader/ManagerPanel")->activeSelf()) << "ravi runs Lotus";
    EXPECT_FALSE(At("Menu/Tables/ClubHeader/MemberPanel")->activeSelf());
    EXPECT_EQ(TableNames(), (std::vector<std::string>{"Jasmine", "Tulsi", "Neem"}));

    ClubItemList* rose = Rows<ClubItemList>("Menu/Clubs/ClubList/Rows").at(1);
    ASSERT_TRUE(Click(rose->gameObject()));
    // The count runs from the start of the test, so the 2 includes the request for Lotus; the one
    // for Rose is therefore at index 1 below.
    ASSERT_TRUE(WaitForRequests("GetRunningTables", 2));
    EXPECT_EQ(Received("GetRunningTables")[1].GetUtfString("clubid"), "C2");
    EXPECT_EQ(MyInfo::clubId, "C2");
    EXPECT_EQ(Text("Menu/Tables/ClubHeader/ClubName"), "Rose");
    EXPECT_EQ(Text("Menu/Tables/ClubHeader/ClubId"), "Club ID: C2");
    EXPECT_FALSE(At("Menu/Tables/ClubHeader/ManagerPanel")->activeSelf());
    EXPECT_TRUE(At("Menu/Tables/ClubHeader/MemberPanel")->activeSelf()) << "asha runs Rose";
    // Rose has no tables, so the sign that her answer arrived is that the three Lotus rows are
    // gone.
    ASSERT_TRUE(WaitUntil([&] { return TableNames().empty(); }));
    StepFrames(1);
    EXPECT_TRUE(At("Menu/Tables/TableList/Rows/NoTables")->activeSelf());
    EXPECT_EQ(Text("Menu/Tables/TableList/Rows/NoTables"), "No table is running in this club yet.");

    // The chip counter's news of the club's balance reaches the header's label.
    ClubAmountUpdates::onClubAmountUpdated.Invoke("C2", 1500.5);
    EXPECT_EQ(Text("Menu/Tables/ClubHeader/ClubAmount"), "1500.5");
    // News of a club that is not open must leave the header alone: Rose is shown, so Lotus's 7 may
    // not replace her 1500.5.
    ClubAmountUpdates::onClubAmountUpdated.Invoke("C1", 7);
    EXPECT_EQ(Text("Menu/Tables/ClubHeader/ClubAmount"), "1500.5");
}

TEST_F(LobbySceneTest, TheFilterSwitchesNarrowTheList) {
    OpenLobby();
    // A failed ASSERT_TRUE leaves only this lambda, not the test, so the checks after a failed
    // flip still run. It also obliges the lambda to return nothing.
    const auto flip = [&](const char* name) {
        ASSERT_TRUE(Click(At(std::string("Menu/Tables/Filters/") + name)));
    };
    // Tulsi is the one "NoLimit" table and drops out. The list is read straight after the click,
    // with no wait for the server, so the filters must work on the tables already received.
    flip("Classic");
    EXPECT_EQ(TableNames(), (std::vector<std::string>{"Jasmine", "Neem"}));
    // The switches add up: of the two Classic tables, Neem has 4 players for 4 seats and is full,
    // while Jasmine has 2 for 6.
    flip("FreeSeatsOnly");
    EXPECT_EQ(TableNames(), (std::vector<std::string>{"Jasmine"}));
    // Picking "All" switches "Classic" off, and the second flip of "FreeSeatsOnly" clears it, so
    // "RunningOnly" is then tried by itself.
    flip("All");
    flip("FreeSeatsOnly");
    flip("RunningOnly");
    EXPECT_EQ(TableNames(), (std::vector<std::string>{"Jasmine", "Neem"})) << "Tulsi has no one";
    EXPECT_TRUE(Widget<engine::Toggle>("Menu/Tables/Filters/All")->isOn());
    EXPECT_FALSE(Widget<engine::Toggle>("Menu/Tables/Filters/Classic")->isOn());
    // A filter that hides every table says so, rather than that the club runs none.
    flip("Variation");
    StepFrames(1);
    EXPECT_TRUE(TableNames().empty());
    EXPECT_TRUE(At("Menu/Tables/TableList/Rows/NoTables")->activeSelf());
    EXPECT_EQ(Text("Menu/Tables/TableList/Rows/NoTables"), "No table fits these filters.");
}

TEST_F(LobbySceneTest, EveryRefusalReachesTheWarningBox) {
    OpenLobby();
    // Each way in, the server's answer to it, and what the player then reads.
    struct Case {
        // Names the round in the failure trace.
        const char* what;
        // The command that gets refused. Quick join and table creation share "JoinTable", so each
        // round sets its own answer just before it asks.
        const char* command;
        // Looks its widgets up when it is called, not when the list of cases is built, so each
        // round finds the lobby as the rounds before left it.
        std::function<void()> ask;
        const char* refusal;
    };
    const std::vector<Case> cases = {
        {"private table", "JoinPrivateRoom",
         [&] {
             Type(Widget<engine::InputField>("Menu/Tables/PrivateTable/PrivateRoomName"), "Moon",
                  false);
             Click(At("Menu/Tables/PrivateTable/JoinButton"));
         },
         "No such table"},
        {"quick join", "JoinTable", [&] { Click(At("Menu/Tables/QuickJoinClassic100")); },
         "No seat is free at that boot"},
        {"table creation", "JoinTable",
         [&] {
             Click(At("Menu/Tables/ClubHeader/ManagerPanel/CreateTableButton"));
             Type(Widget<engine::InputField>("Menu/CreateTable/Body/TableName"), "Night", false);
             Click(At("Menu/CreateTable/Body/CreateButton"));
         },
         "Table name taken"},
        {"club's tables", "GetRunningTables",
         [&] { Click(Rows<ClubItemList>("Menu/Clubs/ClubList/Rows").at(1)->gameObject()); },
         "You are not a member of this club"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The texts are copied into the answer, which stays with the server after this round and
        // so must not point into the cases.
        Answer(c.command, [refusal = std::string(c.refusal),
                           command = std::string(c.command)](const realtime::DataObject&) {
            realtime::DataObject answer = Status(false, refusal);
            // The reason is put under "message" as well as passed to Status, so one answer serves
            // all four commands.
            answer.PutUtfString("message", refusal);
            return answer;
        });
        c.ask();
        ASSERT_TRUE(WaitUntil([&] { return WarningShown() == c.refusal; })) << WarningShown();
        EXPECT_FALSE(LoaderShown());
        EXPECT_EQ(ActiveScene(), "Lobby");
        // The box is closed so that the next round starts from the plain lobby and its warning is
        // a newly shown one.
        Click(GameObject::Find("Overlays")->FindChild("Warning/Panel/Box/Close"));
        // The creation round opens the form, and a refusal may leave it up; the last round needs
        // the club list and the tables back.
        if (At("Menu/CreateTable")->activeSelf())
            Click(At("Menu/CreateTable/Back"));
    }
    // The last round picked Rose and was refused, so the three Lotus rows must still be there.
    EXPECT_EQ(TableNames().size(), 3u) << "a refused list leaves the one shown";
}

TEST_F(LobbySceneTest, AManagersNewTableShowsInTheList) {
    OpenLobby();
    Answer("JoinTable", [this](const realtime::DataObject& request) {
        // The table is added before the answer goes out, so a list asked for on success already
        // holds it. Add locks mutex_ itself and the mutex is not recursive, so this answer must
        // not hold it.
        Add(TableText(request.GetOr("tablename", ""), "Classic", "0", 6));
        return Status(true, request.GetOr("tablename", ""));
    });
    ASSERT_TRUE(Click(At("Menu/Tables/ClubHeader/ManagerPanel/CreateTableButton")));
    EXPECT_TRUE(At("Menu/CreateTable")->activeSelf());
    EXPECT_EQ(Text("Menu/CreateTable/Body/FeeButton/Text"), "2");
    Type(Widget<engine::InputField>("Menu/CreateTable/Body/TableName"), "Night", false);
    ASSERT_TRUE(Click(At("Menu/CreateTable/Body/CreateButton")));
    ASSERT_TRUE(WaitForRequests("JoinTable", 1));
    const realtime::DataObject sent = Received("JoinTable")[0];
    EXPECT_EQ(sent.GetUtfString("clubId"), "C1");
    // Only the name was typed; the seats, turn time and type sent are the form's defaults.
    EXPECT_EQ(sent.GetInt("maxPlayer"), 6);
    EXPECT_EQ(sent.GetInt("turnTime"), 15);
    EXPECT_EQ(sent.GetUtfString("type"), "Classic");
    // Three tables from the start and the new one. Add appends, which is why "Night" is expected
    // last.
    ASSERT_TRUE(WaitUntil([&] { return TableNames().size() == 4; }));
    EXPECT_EQ(TableNames().back(), "Night");
    EXPECT_TRUE(At("Menu/Tables")->activeSelf()) << "back at the club's tables";
    EXPECT_EQ(WarningShown(), "Table Create successfully");
}

TEST_F(LobbySceneTest, ATableIsEnteredThroughTheGameplaySceneAndLeftBackToTheLobby) {
    // Both rooms must exist on the server before the player enters them: "Moon" by its typed name,
    // "Tulsi" from its row.
    CreateRoom("cardroomZone", "Moon");
    CreateRoom("cardroomZone", "Tulsi");
    // The table's tab names the room the lobby chose.
    const auto tabShows = [](const std::string& room) {
        // During the change of scene there may be no tabs yet; that counts as not shown, so the
        // wait simply tries again.
        GameObject* tabs = GameObject::Find("Canvas/Tabs");
        for (int i = 0; tabs && i < tabs->childCount(); ++i)
            if (auto* tab = tabs->GetChild(i)->GetComponent<TableToggle>())
                if (tab->tableNameText && tab->tableNameText->text == room)
                    return true;
        return false;
    };
    OpenLobby();
    Answer("JoinPrivateRoom", [](const realtime::DataObject&) { return Status(true, ""); });
    Type(Widget<engine::InputField>("Menu/Tables/PrivateTable/PrivateRoomName"), "Moon", false);
    ASSERT_TRUE(Click(At("Menu/Tables/PrivateTable/JoinButton")));
    ASSERT_TRUE(WaitUntil([&] { return ActiveScene() == "Gameplay"; }));
    ASSERT_TRUE(WaitUntil([&] { return tabShows("Moon"); }));
    ASSERT_TRUE(Click(GameObject::Find("Canvas/LobbyButton")));
    ASSERT_TRUE(WaitUntil([&] { return ActiveScene() == "Lobby"; }));

    // A table row enters its own table.
    ASSERT_TRUE(WaitUntil([&] { return TableNames().size() == 3; }));
    // Row 1 is Tulsi, by the order of lotus_. The wait above matters because the lobby was loaded
    // afresh and its rows come with a new answer.
    ASSERT_TRUE(
        Click(Rows<TableItemList>("Menu/Tables/TableList/Rows")[1]->joinButton->gameObject()));
    // One frame is enough here: a row's button goes to the scene at once, where the private table
    // first waited for the server's answer.
    StepFrames(1);
    EXPECT_EQ(ActiveScene(), "Gameplay");
    EXPECT_TRUE(WaitUntil([&] { return tabShows("Tulsi"); }));
}

TEST_F(LobbySceneTest, TheSettingsSwitchTheSoundsAndTheVibration) {
    OpenLobby();
    ASSERT_TRUE(Click(At("TopBar/SettingsButton")));
    EXPECT_TRUE(Widget<engine::Toggle>("Menu/Settings/Body/SoundEffects")->isOn());
    ASSERT_TRUE(Click(At("Menu/Settings/Body/SoundEffects")));
    ASSERT_TRUE(Click(At("Menu/Settings/Body/Music")));
    ASSERT_TRUE(Click(At("Menu/Settings/Body/Vibration")));
    // One click each must turn all three off, so the test relies on music and vibration being on
    // at the start, as it checks for the effects.
    EXPECT_FALSE(AudioPlayer::isEffectsOn());
    EXPECT_FALSE(AudioPlayer::isMusicOn());
    EXPECT_FALSE(Vibration::enabled());
}

// The open club left (by a member) or disbanded (by its manager): its tables must not stay
// listed under the note that asks to pick a club.
struct ExitCase {
    // Becomes part of the test's name, so letters and digits only.
    const char* name;
    // Place of the club in the list, from 0; row 0 is open without a click.
    int row;
    const char* club;
    // Path below the club header, through the panel of the role that may use the button.
    const char* button;
    // Serves twice: as the command sent to the server and as the name of the confirmation section
    // under "Menu".
    const char* command;
    // Id of the club that remains in the list afterwards.
    const char* kept;
};

// Found by the test framework through the type's namespace, so it must stay beside ExitCase;
// failures then print the name instead of the raw bytes.
void PrintTo(const ExitCase& c, std::ostream* out) {
    *out << c.name;
}

class LobbySceneExitTest : public LobbySceneTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(LobbySceneExitTest, TheClubsTablesAndHeaderGoWithIt) {
    const ExitCase& c = GetParam();
    // Gives every club the three tables. With SetUp's answer Rose would list none, and leaving her
    // would pass even if her rows were never cleared.
    Answer("GetRunningTables", [this](const realtime::DataObject&) {
        std::lock_guard lock(mutex_);
        return Tables(lotus_);
    });
    OpenLobby();
    if (c.row != 0) {
        ASSERT_TRUE(Click(Rows<ClubItemList>("Menu/Clubs/ClubList/Rows").at(c.row)->gameObject()));
        ASSERT_TRUE(WaitForRequests("GetRunningTables", 2));
        ASSERT_TRUE(WaitUntil([&] { return TableNames().size() == 3; }));
    }
    ASSERT_EQ(MyInfo::clubId, c.club);
    Answer(c.command, [club = std::string(c.club)](const realtime::DataObject&) {
        realtime::DataObject answer = Status(true, "");
        answer.PutUtfString("ClubId", club);
        return answer;
    });
    // Set only after the lobby has listed both clubs, so the next request for them finds one
    // fewer: once C1 is disbanded, Rose alone comes back.
    Answer("ClubDetails", [kept = std::string(c.kept)](const realtime::DataObject&) {
        return Clubs({kept == "C1" ? ClubText("C1", "Lotus", "ravi", 2500, 3)
                                   : ClubText("C2", "Rose", "asha", 900, 8)});
    });
    ASSERT_TRUE(Click(At(std::string("Menu/Tables/ClubHeader/") + c.button)));
    ASSERT_TRUE(Click(At(std::string("Menu/") + c.command + "/Body/Confirm")));
    // The list going from two clubs to one shows that the client asked again after the server
    // confirmed the exit.
    ASSERT_TRUE(
        WaitUntil([&] { return Rows<ClubItemList>("Menu/Clubs/ClubList/Rows").size() == 1; }));
    StepFrames(1);
    EXPECT_TRUE(TableNames().empty());
    // The note being the first child means that no old table row is left in front of it.
    EXPECT_EQ(At("Menu/Tables/TableList/Rows")->GetChild(0)->name, "NoTables");
    EXPECT_TRUE(At("Menu/Tables/TableList/Rows/NoTables")->activeSelf());
    EXPECT_FALSE(At("Menu/Tables/ClubHeader")->activeSelf());
    EXPECT_TRUE(At("Menu/Tables/PickClub")->activeSelf());
    // The remaining club is not opened in place of the lost one; the player has to pick it.
    EXPECT_EQ(MyInfo::clubId, "");
}

// Each exit needs its role: ravi can disband Lotus, which he runs, and leave Rose, which asha
// runs.
INSTANTIATE_TEST_SUITE_P(
    Exits, LobbySceneExitTest,
    ::testing::Values(ExitCase{"Disband", 0, "C1", "ManagerPanel/DisbandButton", "DisbandClub",
                               "C2"},
                      ExitCase{"Leave", 1, "C2", "MemberPanel/LeaveButton", "LeaveClub", "C1"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace client
