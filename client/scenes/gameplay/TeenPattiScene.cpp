// Sections: the tab strip; the in-table browser; the scene.
#include "client/scenes/gameplay/TeenPattiScene.h"

#include "client/lobby/GameTableItemList.h"
#include "client/lobby/TableHandler.h"
#include "client/scenes/Overlays.h"
#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/gameplay/TableView.h"
#include "client/scenes/lobby/LobbyPieces.h"
#include "client/scenes/lobby/ScrolledList.h"
#include "client/services/AudioPlayer.h"
#include "client/services/Localization.h"
#include "client/services/LocalizedText.h"
#include "client/session/CommonHandler.h"
#include "client/signin/ServerLogout.h"
#include "client/teenpatti/GamePanel.h"
#include "client/teenpatti/Table.h"
#include "client/teenpatti/TableQueueControl.h"
#include "client/teenpatti/TableToggle.h"
#include "client/ui/ClickAction.h"
#include "client/ui/PanelManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <tuple>

namespace client {

namespace {

using B = SceneBuilder;
using P = Palette;
using Pieces = lobby::LobbyPieces;

// Above every table view, below the shared loader and warning box.
constexpr int kTabsOrder = 9;
// TabRow steps by this width and TabTemplate places its parts by it, so a change here moves the
// row but not the fixed offsets inside a tab.
constexpr engine::Vector2 kTabSize{230, 46};

// ---- the tab strip

engine::Template<TableToggle> TabTemplate() {
    // Offsets are from the tab's centre, which leaves -115 to 115. The name ends at 59, the queue
    // number takes 61 to 87 and the turn dot 89 to 107, so the three can show at once without
    // touching.
    return B::RowTemplate<TableToggle>(
        "TableTab", kTabSize, [](engine::GameObject& tab, TableToggle& toggle) {
            tab.AddComponent<engine::Image>()->color = B::Hex(0x1F2A36);
            toggle.button = tab.AddComponent<engine::Button>();
            toggle.tableNameText =
                B::Label(&tab, "Name", "", {.fontSize = 20, .fontStyle = engine::FontStyle::Bold},
                         {-24, 0}, {166, 40});
            engine::Image* mark =
                B::Image(&tab, "Selected", "", {0, -19}, {kTabSize.x - 16, 4}, P::kGold);
            mark->gameObject()->SetActive(false);
            toggle.selectedMark = mark->gameObject();
            engine::Image* dot = B::Image(&tab, "TurnIndicator", "", {98, 0}, {18, 18}, P::kGold);
            dot->gameObject()->SetActive(false);
            toggle.timerIndicator = dot->gameObject();
            // Its place among the tables waiting for the player.
            engine::GameObject* place = B::Panel(&tab, "QueuePlace", {74, 0}, {26, 26});
            // The plate is kept as well as the number, so that the badge can change between the
            // urgent and the waiting colour set below.
            toggle.queuePlate = B::Background(place, P::kGold);
            toggle.queueText = B::Label(
                place, "Number", "",
                {.fontSize = 18, .colour = P::kPaper, .fontStyle = engine::FontStyle::Bold}, {0, 0},
                {26, 26});
            place->SetActive(false);
            toggle.queueBadge = place;
            toggle.urgentColour = P::kRed;
            toggle.waitingColour = P::kGold;
        });
}

// Lays the tabs side by side each frame they change: the strip's first child is its plus tab.
class TabRow : public engine::Component {
protected:
    // Runs without testing for a change, so adding or removing a tab needs no call to this class.
    // Child 0 must exist and be the plus tab; the others are placed in child order.
    void LateUpdate() override {
        engine::GameObject* strip = gameObject();
        float x = kTabSize.x / 2;
        for (int i = 1; i < strip->childCount(); ++i) {
            // Subtracting 500 turns a distance from the left into an offset from the strip's
            // centre. The first tab goes to 115 - 500 = -385 and the second, 238 further on, to
            // -147.
            strip->GetChild(i)->anchoredPosition({x - 500, 0});
            x += kTabSize.x + 8;
        }
        // The plus tab is narrower than the others, so half a tab is taken back and 30 added.
        // After two tabs x is 591, which puts it at 6; being 52 wide it starts at -20, 12 past the
        // second tab's end at -32.
        strip->GetChild(0)->anchoredPosition({x - 500 + 30 - kTabSize.x / 2, 0});
    }
};

// ---- the in-table browser

engine::GameObject* Browser(engine::GameObject* canvas) {
    // Returns the browser hidden. TableHandler and GamePanel sit on the shade itself, so hiding
    // the shade puts them out of action along with the box.
    engine::GameObject* panel = B::Shade(canvas, "TableBrowser", 0.5f);
    engine::GameObject* box = B::Panel(panel, "Box", {0, -10}, {900, 560});
    B::Background(box, P::kPaper);
    Pieces::Text(box, "Title", "table_browser_title",
                 {.fontSize = 32, .colour = P::kRed, .fontStyle = engine::FontStyle::Bold},
                 {0, 245}, {600, 50});
    auto* handler = panel->AddComponent<TableHandler>();
    // Column captions over the rows' cells.
    const TextStyle caption{
        .fontSize = 20, .colour = P::kGrey, .alignment = engine::TextAnchor::MiddleLeft};
    // The x and width of each caption repeat those of the row cells built below, so the two must
    // be changed together. The f suffixes matter: a braced list needs tuples of one and the same
    // type.
    for (const auto& [name, key, x, width] :
         {std::tuple{"Table", "table_column_table", -300.0f, 220.0f},
          std::tuple{"Type", "table_column_type", -120.0f, 130.0f},
          std::tuple{"Boot", "table_column_boot", 10.0f, 100.0f},
          std::tuple{"Fee", "table_column_fee", 110.0f, 100.0f},
          std::tuple{"Players", "table_column_players", 220.0f, 90.0f}})
        Pieces::Text(box, std::string(name) + "Caption", key, caption, {x, 190}, {width, 28});
    engine::GameObject* list =
        lobby::ScrolledList::Build(box, "Tables", {0, -5}, {860, 340}, 52, B::Hex(0xE0D8C6));
    // The fixed first child: what an empty list means.
    Pieces::Text(list, "NoTables", "table_browser_empty", {.fontSize = 22, .colour = P::kGrey},
                 {0, 0}, {840, 60});
    handler->tableParent = list;
    handler->tableObject = panel;
    handler->clubButton = Pieces::Button(box, "RefreshButton", "table_refresh", {-120, -240},
                                         {200, 52}, P::kGrey, 26);
    engine::Button* close =
        B::CloseButton(box, panel, Localization::GetString("close"), {120, -240});
    LocalizedText::Attach(close->gameObject(), "close");
    // One warning line serves the whole list. Each row gets the same panel and label, so a new
    // warning replaces the one before it.
    engine::GameObject* warning = B::Panel(box, "OnTableWarning", {0, -190}, {600, 40});
    engine::Label* warningText =
        B::Label(warning, "Text", "", {.fontSize = 22, .colour = P::kRed}, {0, 0}, {600, 40});
    warning->SetActive(false);
    // The row builder outlives this function's local pointers, so it carries Refs to the shared
    // warning and its label.
    handler->tableRow = B::RowTemplate<GameTableItemList>(
        "TableRow", {840, 48},
        [warning = engine::Ref<engine::GameObject>(warning),
         warningText = engine::Ref<engine::Label>(warningText)](engine::GameObject& row,
                                                                GameTableItemList& item) {
            constexpr auto kLeft = engine::TextAnchor::MiddleLeft;
            row.AddComponent<engine::Image>()->color = B::Hex(0xE8E0D0);
            const TextStyle ink{.fontSize = 20, .colour = P::kInk, .alignment = kLeft};
            item.tablenameText = B::Label(&row, "Name", "", ink, {-300, 0}, {220, 40});
            item.tableTypeText = B::Label(&row, "Type", "", ink, {-120, 0}, {130, 40});
            item.bootText = B::Label(&row, "Boot", "", ink, {10, 0}, {100, 40});
            item.feeText = B::Label(&row, "Fee", "", ink, {110, 0}, {100, 40});
            item.playersText = B::Label(&row, "Players", "", ink, {220, 0}, {90, 40});
            item.joinButton = Pieces::Button(&row, "JoinButton", "lobby_join", {360, 0}, {100, 40},
                                             P::kGreen, 22);
            item.warningPopUp = warning;
            item.warningText = warningText;
        });
    // The name by which PanelManager knows this panel; the plus tab's click activates the same
    // name, and the two must agree.
    panel->AddComponent<GamePanel>()->panelName = GamePanel::PanelName::Lobby;
    panel->SetActive(false);
    return panel;
}

} // namespace

// ---- the scene

void TeenPattiScene::Build() {
    // Localization has to be ready first, since several labels below fetch their text while they
    // are being built.
    AudioPlayer::Build();
    Localization::Ensure();
    engine::GameObject* canvas = B::Canvas("Canvas", kTabsOrder);
    canvas->AddComponent<ServerLogout>();
    auto* host = canvas->AddComponent<CommonHandler>();
    host->gameTableObject = TableView::Template();
    host->tableToggle = TabTemplate();

    engine::GameObject* strip = B::Panel(canvas, "Tabs", {-100, 318}, {1040, 48});
    strip->AddComponent<TabRow>();
    // Must be the first child put on the strip, because TabRow treats child 0 as the plus tab and
    // starts the tables at child 1.
    engine::Button* plus =
        Pieces::Button(strip, "PlusTab", "table_add", {0, 0}, {52, 46}, P::kGreen, 26);
    host->toggleParent = strip;
    host->plusIcon = plus->gameObject();

    engine::GameObject* refused = B::Panel(canvas, "JoinRefused", {0, 0}, {720, 220});
    B::Background(refused, P::kPaper);
    B::Label(refused, "Title", Localization::GetString("gameplay_not_entered"),
             {.fontSize = 30, .colour = P::kRed, .fontStyle = engine::FontStyle::Bold}, {0, 55},
             {680, 50});
    // Found by the name given to the label just above, so renaming one means renaming the other.
    LocalizedText::Attach(refused->FindChild("Title"), "gameplay_not_entered");
    host->joinRefusedText =
        B::Label(refused, "Reason", "", {.fontSize = 24, .colour = P::kInk}, {0, -30}, {680, 90});
    // A different panel name from the browser's, which is what lets PanelManager put this note
    // away when the browser opens.
    refused->AddComponent<GamePanel>()->panelName = GamePanel::PanelName::Game;
    refused->SetActive(false);
    host->joinRefused = refused;

    engine::GameObject* browser = Browser(canvas);
    host->commonTableObject = browser;
    // Shows the browser, puts the other panels away, then asks for the tables. The request goes
    // out with each click, even if the browser is already open.
    ClickAction::Attach(plus, [panel = engine::Ref<engine::GameObject>(browser)] {
        if (!panel)
            return;
        panel->SetActive(true);
        // The browser takes the place of the scene's other panels (the refused table's note).
        PanelManager::ActivatePanel(GamePanel::Text(GamePanel::PanelName::Lobby));
        if (auto* handler = panel->GetComponent<TableHandler>())
            handler->OnClubRequest();
    });
    // The way to the table that needs the player most (also the Tab key).
    // Set up while inactive, so it starts with its button in place.
    engine::GameObject* waiting = B::Panel(canvas, "TableQueue", {0, 0}, {0, 0});
    waiting->SetActive(false);
    auto* queue = waiting->AddComponent<TableQueueControl>();
    // A child of the canvas, not of the queue object, so the button's visibility does not depend
    // on that object's. It spans 240 to 360, and the lobby button starts at 364.
    queue->nextButton = B::Button(canvas, "NextTableButton", "", {300, 318}, {120, 46}, P::kRed);
    // Relies on B::Button giving its label the name "Text"; the lookup is not checked, so that
    // name has to stay.
    queue->nextText =
        queue->nextButton->gameObject()->FindChild("Text")->GetComponent<engine::Label>();
    queue->nextText->fontSize = 20;
    // The last step of the setup: switching it on sooner would start the queue control before its
    // button and text are set.
    waiting->SetActive(true);
    engine::Button* lobby =
        B::Button(canvas, "LobbyButton", Localization::GetString("gameplay_back"), {494, 318},
                  {260, 46}, P::kGrey);
    LocalizedText::Attach(lobby->gameObject(), "gameplay_back");
    // Leaving goes through CommonHandler, which is held as a Ref, so the click does nothing once
    // the handler is gone.
    ClickAction::Attach(lobby, [owner = engine::Ref<CommonHandler>(host)] {
        if (owner)
            owner->leaveRooms();
    });
    Overlays::Build();
}

} // namespace client
