/*
 * Builds the menu's panes from one table of slots and gives the other builders a way to find and
 * open them. A section is addressed by its child index under the menu root, which equals its
 * LobbySection value; this holds because Build adds the club column first and then the slots in
 * enum order. Build has to run before any section builder, since Body looks up panes that it
 * created. Buttons reach a section through OpenWith, which ends in Open and the MenuManager.
 */
#include "client/scenes/lobby/LobbySections.h"

#include "client/scenes/lobby/LobbyPieces.h"
#include "client/ui/ClickAction.h"
#include "client/ui/MenuManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace client::lobby {

namespace {

using B = SceneBuilder;
using L = LobbyPieces;

// Centres within the 1248-wide root. The column, 308 wide, spans -624 to -316 and a section, 924
// wide, spans -300 to 624, so the two fill the root with a gap of 16.
constexpr float kColumnX = -470, kSectionX = 162;

int Index(LobbySection section) {
    return static_cast<int>(section);
}

} // namespace

// The order here must match the enum: HowToPlay has the value 4 and is the fourth entry, so it
// becomes child 4 after the column. An entry out of place would make Section return another pane.
const std::vector<LobbySections::Slot>& LobbySections::Slots() {
    static const std::vector<Slot> slots = {
        {LobbySection::Tables, "Tables", ""},
        {LobbySection::CreateTable, "CreateTable", "lobby_create_table"},
        {LobbySection::Settings, "Settings", "lobby_settings"},
        {LobbySection::HowToPlay, "HowToPlay", "lobby_how_to_play"},
        {LobbySection::CreateClub, "CreateClub", "lobby_create_club"},
        {LobbySection::JoinClub, "JoinClub", "lobby_join_club"},
        {LobbySection::Members, "Members", "lobby_members_title"},
        {LobbySection::ChipCounter, "ChipCounter", "lobby_chip_counter"},
        {LobbySection::TradeRecords, "TradeRecords", "lobby_trade_records"},
        {LobbySection::Statistics, "Statistics", "lobby_statistics"},
        {LobbySection::AskForChips, "AskForChips", "club_ask_chips"},
        {LobbySection::LeaveClub, "LeaveClub", "club_leave"},
        {LobbySection::DisbandClub, "DisbandClub", "club_disband"},
        {LobbySection::Rewards, "Rewards", "rewards_title"},
    };
    return slots;
}

MenuManager* LobbySections::Build(engine::GameObject* parent, engine::Vector2 position) {
    engine::GameObject* root = B::Panel(parent, "Menu", position, {1248, kSectionSize.y});
    auto* menu = root->AddComponent<MenuManager>();
    // Must be the root's first child: Column reads child 0, and the enum starts at 1 to leave room
    // for it.
    engine::GameObject* column = B::Panel(root, "Clubs", {kColumnX, 0}, kColumnSize);
    B::Background(column, L::kPane);
    const engine::Ref<MenuManager> owner(menu);
    for (const Slot& slot : Slots()) {
        engine::GameObject* section = B::Panel(root, slot.name, {kSectionX, 0}, kSectionSize);
        B::Background(section, L::kPane);
        // The tables pane gets no title, back button or "Body"; its builder has the whole pane to
        // itself.
        if (slot.section == LobbySection::Tables)
            continue;
        L::Text(section, "Title", slot.titleKey,
                {.fontSize = 30,
                 .colour = Palette::kRed,
                 .fontStyle = engine::FontStyle::Bold,
                 .alignment = engine::TextAnchor::MiddleLeft},
                {-150, 266}, {600, 44});
        OpenWith(L::Button(section, "Back", "back", {370, 266}, {160, 48}, Palette::kGrey), *menu,
                 LobbySection::Tables);
        // Spans -294 to 234 in height, which keeps it 8 units below the back button (bottom edge
        // 242) and 8 above the pane's lower edge at -302.
        B::Panel(section, "Body", {0, -30}, kBodySize);
    }
    return menu;
}

engine::GameObject* LobbySections::Column(MenuManager& menu) {
    return menu.gameObject()->GetChild(0);
}

engine::GameObject* LobbySections::Section(MenuManager& menu, LobbySection section) {
    return menu.gameObject()->GetChild(Index(section));
}

engine::GameObject* LobbySections::Body(MenuManager& menu, LobbySection section) {
    engine::GameObject* object = Section(menu, section);
    // The name must match the one given in Build. Where there is no such child, as in `Tables`,
    // the pane itself is returned.
    engine::GameObject* body = object->FindChild("Body");
    return body != nullptr ? body : object;
}

void LobbySections::Open(MenuManager& menu, LobbySection section) {
    menu.ActivateMenuManager(Index(section));
}

void LobbySections::OpenWith(engine::Button* button, MenuManager& menu, LobbySection section) {
    // `section` is copied and the menu is held by Ref, so the click handler doesn't depend on the
    // caller's variables.
    ClickAction::Attach(button, [owner = engine::Ref<MenuManager>(&menu), section] {
        if (owner)
            Open(*owner, section);
    });
}

void LobbySections::MarkPending(MenuManager& menu, LobbySection section) {
    L::Text(Body(menu, section), "Pending", "lobby_section_pending",
            {.fontSize = 24, .colour = L::kMuted}, {0, 60}, {700, 60});
}

} // namespace client::lobby
