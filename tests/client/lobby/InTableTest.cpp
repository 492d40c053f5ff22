/*
 * Checks quick-join tiles, the running-table browser and the table limits panel against a scripted
 * server. A test registers a script with Answer, clicks a widget or calls a handler, waits until
 * the answer has taken effect, then compares the widgets, LobbyManager::roomName and the requests
 * the server recorded. The script has to be in place before the request goes out, because a
 * command without one is recorded but gets no answer. MyInfo and LobbyManager::roomName are
 * static, so the client code and the tests see the same values.
 */
#include "LobbyFixture.h"
#include "client/lobby/GameTableItemList.h"
#include "client/lobby/LobbyItemClick.h"
#include "client/lobby/TableHandler.h"
#include "client/lobby/TableInfo.h"
#include "client/scenes/Overlays.h"
#include "client/services/Localization.h"
#include "client/session/MyInfo.h"
#include "client/ui/ListContainer.h"
#include "client/ui/LoaderIndicator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "server/core/World.h"

#include <gtest/gtest.h>

namespace client {
namespace {

// Gives the component a child object of its own, so a test can aim Click at that widget's
// gameObject().
template <class T> T* Add(engine::GameObject* parent, const std::string& name) {
    return engine::GameObject::Create(name, parent)->AddComponent<T>();
}

// The quick-join tiles of the lobby and, in the table scene, the running-table browser with its
// rows and the table's limits panel.
class InTableTest : public LobbyFixture {
protected:
    void SetUp() override {
        MyInfo::username = "ravi";
        // The browser's request is expected to carry this id as "clubid".
        MyInfo::clubId = "C7";
        LoginAs("ravi");
        Localization::Ensure();
        // LoaderShown() reports false while there is no loader, so the overlays must exist before
        // a test can learn anything from it.
        Overlays::Build();
    }

    // The boot amount also goes into the object's name, so two tiles in one test, such as 1000 and
    // 5, become Tile1000 and Tile5.
    LobbyItemClick* Tile(int boot, const std::string& type, bool comingSoon = false) {
        engine::GameObject* tile = engine::GameObject::Create("Tile" + std::to_string(boot));
        tile->AddComponent<engine::Image>();
        auto* click = tile->AddComponent<LobbyItemClick>();
        click->bootAmount = boot;
        click->type = type;
        click->isComingSoon = comingSoon;
        return click;
    }

    struct Browser {
        TableHandler* handler;
        engine::GameObject* list;
        engine::Button* refresh;
    };
    // The panel stays inactive until its references are set, so the handler is fully wired when
    // SetActive(true) runs at the end.
    Browser BuildBrowser() {
        engine::GameObject* panel = engine::GameObject::Create("TableBrowser");
        panel->SetActive(false);
        // Braced initialisers run left to right in the order of Browser's fields: handler, list,
        // then refresh button. Reordering the struct means reordering these too.
        Browser browser{panel->AddComponent<TableHandler>(),
                        engine::GameObject::Create("Tables", panel),
                        Add<engine::Button>(panel, "Refresh")};
        // A fixed first child that listing must leave in place; the rows come after it.
        engine::GameObject::Create("TablesHeader", browser.list);
        browser.handler->tableParent = browser.list;
        browser.handler->clubButton = browser.refresh;
        browser.handler->tableObject = panel;
        // One warning box serves all the rows. It starts hidden, so finding it active later shows
        // that a row opened it.
        engine::GameObject* warning = engine::GameObject::Create("OnTableWarning");
        warning->SetActive(false);
        auto* warningText = Add<engine::Label>(warning, "Text");
        // The builder captures the two pointers by value because they are locals of this function
        // and rows may be built after it has returned.
        browser.handler->tableRow = engine::Template<GameTableItemList>(
            "Table", [warning, warningText](engine::GameObject& row) {
                auto* item = row.AddComponent<GameTableItemList>();
                item->tablenameText = Add<engine::Label>(&row, "Name");
                item->bootText = Add<engine::Label>(&row, "Boot");
                item->feeText = Add<engine::Label>(&row, "Fee");
                item->joinButton = Add<engine::Button>(&row, "Join");
                item->warningPopUp = warning;
                item->warningText = warningText;
            });
        panel->SetActive(true);
        return browser;
    }
};

TEST_F(InTableTest, AQuickJoinTileAsksOnceAndEntersTheSeatTheServerFound) {
    Answer("JoinTable", [](const realtime::DataObject&) { return Status(true, "Classic-100-3"); });
    LobbyItemClick* tile = Tile(100, "Classic");
    ASSERT_TRUE(Click(tile->gameObject()));
    ASSERT_TRUE(WaitUntil([&] { return ActiveScene() == "Gameplay"; }));
    // The room name comes from the server's answer, not from the tile, which knew only boot 100
    // and type Classic.
    EXPECT_EQ(LobbyManager::roomName, "Classic-100-3");
    // One click must give exactly one request, with the tile's own fields as parameters and marked
    // as not private.
    const auto sent = Received("JoinTable");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].GetInt("bootAmount"), 100);
    EXPECT_EQ(sent[0].GetUtfString("type"), "Classic");
    EXPECT_FALSE(sent[0].GetBool("isPrivate"));
}

TEST_F(InTableTest, ARefusedTileIsSpentAndAComingSoonTileTakesNoTaps) {
    Answer("JoinTable", [](const realtime::DataObject&) { return Status(false, "No seat free"); });
    LobbyItemClick* tile = Tile(1000, "NoLimit");
    LobbyItemClick* soon = Tile(5, "Variation", true);
    ASSERT_TRUE(Click(tile->gameObject()));
    // Waiting for the refusal in the log makes sure the first request is finished before the tile
    // is tapped again.
    ASSERT_TRUE(WaitUntil([&] { return Logged("Error OccuredNo seat free"); }));
    // The results of these two clicks are ignored on purpose; what counts is that neither adds a
    // request.
    Click(tile->gameObject());
    Click(soon->gameObject());
    // A request that should not exist cannot be waited for, so give a stray one time to arrive
    // before counting.
    Settle();
    EXPECT_EQ(Received("JoinTable").size(), 1u);
    EXPECT_EQ(LobbyManager::roomName, "");
}

TEST_F(InTableTest, TheBrowserListsEveryTableAndClosesOnAJoinTableAnswer) {
    // The answer holds an empty table (0 of 6), a full one (6 of 6) and a partly filled one (3 of
    // 5), to show that the browser leaves none out.
    Answer("GetRunningTables", [](const realtime::DataObject&) {
        return Tables({TableText("Empty", "Classic", "0", 6), TableText("Full", "NoLimit", "6", 6),
                       TableText("Twist", "Variation", "3", 5)});
    });
    Browser browser = BuildBrowser();
    ASSERT_TRUE(Click(browser.refresh->gameObject()));
    // RowCount leaves out the header, so three tables give 3 although the list has a further child
    // at index 0.
    ASSERT_TRUE(WaitUntil([&] { return ListContainer::RowCount(browser.list) == 3; }));
    EXPECT_EQ(Received("GetRunningTables").at(0).GetUtfString("clubid"), "C7");
    EXPECT_EQ(browser.list->GetChild(0)->name, "TablesHeader");
    auto* row = ListContainer::Rows<GameTableItemList>(browser.list)[0];
    // TableText writes boot "500" and fee 2 into each record. This row shows the boot bare, while
    // the fee gets a prefix.
    EXPECT_EQ(row->bootText->text, "500");
    EXPECT_EQ(row->feeText->text, "Fee: 2");

    // The loader is raised by hand so that finding it hidden at the end proves the JoinTable
    // answer took it down.
    LoaderIndicator::showLoader();
    // Sent without a request from the client: the browser reacts to the answer itself, whoever
    // asked for it.
    server().Run([](server::World& world) {
        world.SendExtensionResponse("JoinTable", Status(true, "T"), world.FindUser("ravi"),
                                    nullptr);
    });
    ASSERT_TRUE(WaitUntil([&] { return !browser.handler->gameObject()->activeSelf(); }));
    EXPECT_FALSE(LoaderShown());
}

TEST_F(InTableTest, ABrowserRowOpensATableNotYetHeldAndRefusesOneThatIs) {
    // A real room on the server, which the player joins below, so that "Lotus" counts as a table
    // already held. "Rose" exists only as a list record.
    CreateRoom("cardroomZone", "Lotus");
    Answer("GetRunningTables", [](const realtime::DataObject&) {
        return Tables(
            {TableText("Lotus", "Classic", "2", 6), TableText("Rose", "Classic", "2", 6)});
    });
    ASSERT_TRUE(Join("Lotus"));
    Browser browser = BuildBrowser();
    browser.handler->OnClubRequest();
    ASSERT_TRUE(WaitUntil([&] { return ListContainer::RowCount(browser.list) == 2; }));
    int opened = 0;
    // Declared after the counter it captures by reference, so it is destroyed before the counter
    // is.
    auto subscription = GameTableItemList::OnJoinNewTable.Subscribe([&] { ++opened; });
    const auto rows = ListContainer::Rows<GameTableItemList>(browser.list);

    // Rows keep the order of the answer: rows[0] is Lotus, rows[1] is Rose. The refusal is local,
    // so it can be checked without waiting.
    ASSERT_TRUE(Click(rows[0]->joinButton->gameObject()));
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(LoaderShown());
    EXPECT_TRUE(rows[0]->warningPopUp->activeSelf());
    EXPECT_EQ(rows[0]->warningText->text, "You are on the table");

    // The accepted row raises the event, shows the loader and sets roomName before Click returns.
    ASSERT_TRUE(Click(rows[1]->joinButton->gameObject()));
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(LoaderShown());
    EXPECT_EQ(LobbyManager::roomName, "Rose");
}

TEST_F(InTableTest, TheLimitsPanelShowsNoLimitForAZeroMaximum) {
    engine::GameObject* panel = engine::GameObject::Create("TableInfo");
    auto* info = panel->AddComponent<TableInfo>();
    info->maxPotText = Add<engine::Label>(panel, "MaxPot");
    info->maxChaalText = Add<engine::Label>(panel, "MaxChaal");
    info->bootAmountText = Add<engine::Label>(panel, "Boot");
    // Zero stands for no maximum and becomes the text "noLimit"; other values are shown as plain
    // numbers.
    info->maxpot(0);
    info->maxchaal(1000);
    info->bootamount(50);
    info->gameMode("Classic"); // no label for it: nothing to show
    EXPECT_EQ(info->maxPotText->text, "noLimit");
    EXPECT_EQ(info->maxChaalText->text, "1000");
    EXPECT_EQ(info->bootAmountText->text, "50");
    // A later non-zero value must replace "noLimit", so the panel can be refilled.
    info->maxpot(1000);
    EXPECT_EQ(info->maxPotText->text, "1000");
}

} // namespace
} // namespace client
