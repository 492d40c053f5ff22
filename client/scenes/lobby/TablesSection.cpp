// Sections: the club header; the filters; the table list; quick join; the private table.
#include "client/scenes/lobby/TablesSection.h"

#include "client/lobby/ClubDetail.h"
#include "client/lobby/LobbyItemClick.h"
#include "client/lobby/LobbyManager.h"
#include "client/lobby/TableItemList.h"
#include "client/scenes/lobby/LobbyPieces.h"
#include "client/scenes/lobby/LobbySections.h"
#include "client/scenes/lobby/ScrolledList.h"
#include "client/scenes/lobby/TableListNote.h"
#include "client/services/Localization.h"
#include "client/services/LocalizedPlaceholder.h"
#include "client/services/LocalizedText.h"
#include "client/ui/ToggleAction.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

namespace client::lobby {

namespace {

using B = SceneBuilder;
using L = LobbyPieces;
constexpr auto kLeft = engine::TextAnchor::MiddleLeft;

// ---- the club header

ClubDetail* Header(engine::GameObject* pane, MenuManager& menu) {
    // Seen while no club is open; the header covers it once one is.
    L::Text(pane, "PickClub", "lobby_pick_club", {.fontSize = 24, .colour = L::kMuted}, {0, 246},
            {880, 80});
    // The header is 908 by 96 and the hint behind it 880 by 80 at the same centre, so the header
    // hides the hint completely once it is active.
    engine::GameObject* object = B::Panel(pane, "ClubHeader", {0, 246}, {908, 96});
    B::Background(object, L::kWell);
    // The header starts hidden, and its labels, buttons and panels are all assigned while it is
    // still hidden.
    object->SetActive(false);
    auto* header = object->AddComponent<ClubDetail>();
    header->clubNameText = L::Value(object, "ClubName",
                                    {.fontSize = 30,
                                     .colour = Palette::kInk,
                                     .fontStyle = engine::FontStyle::Bold,
                                     .alignment = kLeft},
                                    {-250, 14}, {380, 40});
    header->clubIdText =
        L::Value(object, "ClubId", {.fontSize = 18, .colour = L::kMuted, .alignment = kLeft},
                 {-250, -22}, {380, 26});
    B::Image(object, "Chip", "chip_500", {-30, 0}, {44, 44});
    L::Text(object, "ClubChips", "lobby_club_chips",
            {.fontSize = 16, .colour = L::kMuted, .alignment = kLeft}, {90, 14}, {180, 24});
    header->clubAmountText = {L::Value(object, "ClubAmount",
                                       {.fontSize = 26,
                                        .colour = Palette::kGreen,
                                        .fontStyle = engine::FontStyle::Bold,
                                        .alignment = kLeft},
                                       {90, -14}, {180, 34})};

    // ManagerPanel and MemberPanel have the same place and size, so only one of them should show
    // at a time. Both are built here, and the header gets them as bottomPanel and memberPanel to
    // choose between.
    engine::GameObject* manager = B::Panel(object, "ManagerPanel", {300, 0}, {288, 72});
    header->createButton = L::Button(manager, "CreateTableButton", "lobby_create_table", {-72, 0},
                                     {140, 56}, Palette::kGreen, 19);
    header->clubAddAmountButton = L::Button(manager, "ChipsButton", "lobby_chip_counter", {72, 0},
                                            {140, 56}, Palette::kGold, 19);
    // The section change needs only the menu, so it is attached here; the header also keeps a
    // reference to the button.
    LobbySections::OpenWith(header->clubAddAmountButton.get(), menu, LobbySection::ChipCounter);
    header->bottomPanel = manager;
    engine::GameObject* member = B::Panel(object, "MemberPanel", {300, 0}, {288, 72});
    L::Text(member, "Note", "lobby_member_note", {.fontSize = 18, .colour = L::kMuted}, {0, 0},
            {288, 72});
    header->memberPanel = member;
    return header;
}

// ---- the filters

void Filters(engine::GameObject* pane, LobbyManager& lobby) {
    // The toggle actions run long after this function has returned, so they hold a checked Ref to
    // the lobby.
    const engine::Ref<LobbyManager> owner(&lobby);
    engine::GameObject* bar = B::Panel(pane, "Filters", {0, 168}, {908, 44});
    // The four type switches share this group, so they act as one choice. The running and
    // free-seat switches below are made without it and can be combined with any type.
    engine::ToggleGroup* types = L::Group(bar, "Types");
    // One row for each type filter, with the lobby method that its switch reports to. All four
    // methods have the same signature, which lets one loop connect them.
    struct Type {
        const char* name;
        const char* key;
        float x, width;
        void (LobbyManager::*handler)(bool);
    };
    const Type kTypes[] = {
        {"All", "lobby_filter_all", -400, 90, &LobbyManager::OnAllClick},
        {"Classic", "lobby_type_classic", -300, 110, &LobbyManager::OnClassicClick},
        {"NoLimit", "lobby_type_no_limit", -180, 120, &LobbyManager::OnNoLimitClick},
        {"Variation", "lobby_type_variation", -50, 130, &LobbyManager::OnVariationClick},
    };
    for (const Type& type : kTypes) {
        engine::Toggle* toggle =
            L::Switch(bar, type.name, type.key, {type.x, 0}, type.width, types);
        // Comparing the handler picks out the "All" row, the only one that starts on. The state is
        // set before the action is attached, so setting it does not call into the lobby while the
        // screen is still being built.
        toggle->isOn(type.handler == &LobbyManager::OnAllClick);
        // The handler is copied into the closure because kTypes is local to this function. It is
        // called for both directions: when one type replaces another, the old one's method can get
        // false and the new one's true.
        ToggleAction::Attach(toggle, [owner, handler = type.handler](bool on) {
            if (owner)
                (owner.get()->*handler)(on);
        });
    }
    // Independent of the type group: this switch passes its own state straight on, so switching it
    // off lifts only this condition.
    ToggleAction::Attach(L::Switch(bar, "RunningOnly", "lobby_filter_running", {120, 0}, 160),
                         [owner](bool on) {
                             if (owner)
                                 owner->OnRunningTableClick(on);
                         });
    ToggleAction::Attach(L::Switch(bar, "FreeSeatsOnly", "lobby_filter_free_seats", {310, 0}, 200),
                         [owner](bool on) {
                             if (owner)
                                 owner->OnFreeClick(on);
                         });
}

// ---- the table list

constexpr engine::Vector2 kRowSize{892, 46};
// Rows 46 high leave a gap of 6. The list is 236 high, so four and a half rows are in view, and
// the cut row shows that there is more to scroll to.
constexpr float kRowPitch = 52;

// The template's builder fills the references in TableItemList, so each row carries its own labels
// and join button and nothing has to be found by name.
engine::Template<TableItemList> TableRow() {
    return B::RowTemplate<TableItemList>(
        "Table", kRowSize, [](engine::GameObject& row, TableItemList& table) {
            row.AddComponent<engine::Image>()->color = L::kRow;
            // One flag changes size, colour and weight together: bold cells are 20 and ink
            // coloured, the others 18 and muted. The name and the player count are the bold ones.
            const auto cell = [&](const char* name, float x, float width, bool bold = false) {
                return L::Value(
                    &row, name,
                    {.fontSize = bold ? 20 : 18,
                     .colour = bold ? Palette::kInk : L::kMuted,
                     .fontStyle = bold ? engine::FontStyle::Bold : engine::FontStyle::Normal,
                     .alignment = kLeft},
                    {x, 0}, {width, 30});
            };
            // The x values are centres: the name runs from -435 to -225, the type from -220 to
            // -110, and so on to the join button, which ends at 435 inside a row that ends at 446.
            // Widening a column means moving those to its right.
            table.tablenameText = cell("Name", -330, 210, true);
            table.tableTypeText = cell("Type", -165, 110);
            table.bootText = cell("Boot", -40, 130);
            table.playersText = cell("Players", 65, 80, true);
            table.minPlayerText = cell("MinPlayers", 170, 130);
            table.buyInText = cell("BuyIn", 295, 110);
            table.joinButton =
                L::Button(&row, "Join", "lobby_join", {395, 0}, {80, 34}, Palette::kGreen, 18);
        });
}

void TableList(engine::GameObject* pane, LobbyManager& lobby) {
    engine::GameObject* list =
        ScrolledList::Build(pane, "TableList", {0, -8}, {908, 236}, kRowPitch, L::kWell);
    // The fixed first child: what an empty list means.
    engine::Label* note = L::Text(list, "NoTables", "lobby_no_tables",
                                  {.fontSize = 22, .colour = L::kMuted}, {0, 0}, {860, 60});
    // The note gets the LocalizedText on its own object. Without that reference TableListNote
    // would return at once and the note would keep its first text whatever the filters hide.
    note->gameObject()->AddComponent<TableListNote>()->text =
        note->gameObject()->GetComponent<LocalizedText>();
    // The lobby receives the container and the row template together; rows belong after the note,
    // which has to stay the first child.
    lobby.tableParent = list;
    lobby.tableRow = TableRow();
}

// ---- quick join

void QuickJoin(engine::GameObject* pane) {
    L::Text(pane, "QuickJoinTitle", "lobby_quick_join",
            {.fontSize = 22,
             .colour = Palette::kInk,
             .fontStyle = engine::FontStyle::Bold,
             .alignment = kLeft},
            {-176, -150}, {540, 26});
    // The boots and types the club tables are most often opened at; each tile shows a card of
    // its game.
    struct Tile {
        // Used for the object's name and as the type given to the click component, so it must stay
        // a fixed word and not be translated. The key beside it is only for the caption.
        const char* type;
        const char* key;
        int boot;
        const char* card;
    };
    const Tile kTiles[] = {{"Classic", "lobby_type_classic", 10, "card_14_1"},
                           {"Classic", "lobby_type_classic", 100, "card_14_2"},
                           {"Classic", "lobby_type_classic", 1000, "card_14_4"},
                           {"NoLimit", "lobby_type_no_limit", 50, "card_13_3"},
                           {"Variation", "lobby_type_variation", 20, "card_11_2"}};
    // The first tile's centre. Steps of 122 put the five tiles at -394, -272, -150, -28 and 94,
    // with 10 between them. The last ends at 94 + 56 = 150, just short of the private table box,
    // which begins at 302 - 150 = 152, so a sixth tile would not fit.
    float x = -394;
    for (const Tile& tile : kTiles) {
        // The boot is part of the name because the type alone repeats: the three Classic tiles
        // become QuickJoinClassic10, QuickJoinClassic100 and QuickJoinClassic1000.
        engine::GameObject* object =
            B::Panel(pane, std::string("QuickJoin") + tile.type + std::to_string(tile.boot),
                     {x, -222}, {112, 120});
        object->AddComponent<engine::Image>()->color = SceneBuilder::Hex(0xFFF3D6);
        // The type and boot are stored on the tile itself, so each click component knows its game
        // without referring back to the local table.
        auto* click = object->AddComponent<LobbyItemClick>();
        click->type = tile.type;
        click->bootAmount = tile.boot;
        B::Image(object, "Card", tile.card, {0, 20}, {40, 56});
        L::Text(object, "Type", tile.key,
                {.fontSize = 18, .colour = Palette::kInk, .fontStyle = engine::FontStyle::Bold},
                {0, -22}, {96, 22});
        // The caption needs the boot as an argument, so the finished string is made here and given
        // to a plain label, while the type above it is set by key alone.
        B::Label(object, "Boot",
                 Localization::GetString("lobby_tile_boot", {std::to_string(tile.boot)}),
                 {.fontSize = 16, .colour = Palette::kGreen, .fontStyle = engine::FontStyle::Bold},
                 {0, -42}, {96, 20});
        x += 122;
    }
}

// ---- the private table

void PrivateTable(engine::GameObject* pane, LobbyManager& lobby) {
    // Inside the box the title, field and button are stacked without overlapping: 30 to 60, -19 to
    // 25 and -65 to -21.
    engine::GameObject* box = B::Panel(pane, "PrivateTable", {302, -215}, {300, 150});
    B::Background(box, L::kWell);
    L::Text(box, "Title", "lobby_private_title",
            {.fontSize = 20, .colour = Palette::kInk, .fontStyle = engine::FontStyle::Bold},
            {0, 45}, {270, 30});
    engine::GameObject* field = B::Panel(box, "PrivateRoomName", {0, 3}, {270, 44});
    auto* input = field->AddComponent<engine::InputField>();
    // The limit counts bytes, not letters: in UTF-8 a name of plain Latin letters can have 64, but
    // one of three-byte letters only 21.
    input->byteLimit = 64;
    LocalizedPlaceholder::Attach(input, "lobby_private_table");
    // The lobby keeps the field and the button as a pair, so it can read the typed name when the
    // button is used.
    lobby.privateRoomname = input;
    lobby.joinBtn =
        L::Button(box, "JoinButton", "lobby_join", {0, -43}, {270, 44}, Palette::kGreen, 20);
}

} // namespace

// The header, filters, list, quick join and private table share one pane and are placed by fixed
// positions, so a change of height in one has to be matched by hand in its neighbours.
ClubDetail* TablesSection::Build(LobbyManager& lobby, MenuManager& menu) {
    engine::GameObject* pane = LobbySections::Body(menu, LobbySection::Tables);
    ClubDetail* header = Header(pane, menu);
    Filters(pane, lobby);
    TableList(pane, lobby);
    QuickJoin(pane);
    PrivateTable(pane, lobby);
    // The same header goes to the lobby and back to the caller. The component lives on its object
    // in the pane, so the caller must not delete it.
    lobby.clubDetail = header;
    return header;
}

} // namespace client::lobby
