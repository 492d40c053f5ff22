/*
 * Builds the lobby's column of clubs and gives LobbyManager the parts it works with: the list
 * object, the row template and the panel shown for an empty list. The rows themselves are not made
 * here; they come later from the template. Two buttons lead to the create and join sections, and a
 * ClubAutoPick on the column watches the same list to open a club without a click.
 */
#include "client/scenes/lobby/ClubColumn.h"

#include "client/lobby/ClubItemList.h"
#include "client/lobby/LobbyManager.h"
#include "client/scenes/lobby/ClubAutoPick.h"
#include "client/scenes/lobby/LobbyPieces.h"
#include "client/scenes/lobby/LobbySections.h"
#include "client/scenes/lobby/ScrolledList.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace client::lobby {

namespace {

using B = SceneBuilder;
using L = LobbyPieces;
constexpr auto kLeft = engine::TextAnchor::MiddleLeft;
constexpr engine::Vector2 kRowSize{276, 76};
// A pitch of 84 for rows 76 high leaves 8 between clubs.
constexpr float kRowPitch = 84;

// Makes the row template and stores the row's widgets in its ClubItemList. The three texts are
// stacked in the 76 high row: name centred at 16, description at -6 and members at -24.
engine::Template<ClubItemList> ClubRow() {
    return B::RowTemplate<ClubItemList>(
        "Club", kRowSize, [](engine::GameObject& row, ClubItemList& club) {
            row.AddComponent<engine::Image>()->color = L::kRow;
            // The button sits on the row object itself, so the whole row takes the click and not
            // just a part of it.
            club.button = row.AddComponent<engine::Button>();
            club.clubNameText = L::Value(&row, "Name",
                                         {.fontSize = 22,
                                          .colour = Palette::kInk,
                                          .fontStyle = engine::FontStyle::Bold,
                                          .alignment = kLeft},
                                         {0, 16}, {256, 26});
            club.clubDescriptionText = L::Value(
                &row, "Description", {.fontSize = 16, .colour = L::kMuted, .alignment = kLeft},
                {0, -6}, {256, 20});
            club.clubMemberText =
                L::Value(&row, "Members", {.fontSize = 16, .colour = L::kBlue, .alignment = kLeft},
                         {0, -24}, {256, 18});
        });
}

} // namespace

void ClubColumn::Build(LobbyManager& lobby, MenuManager& menu) {
    engine::GameObject* column = LobbySections::Column(menu);
    L::Text(column, "Title", "lobby_clubs",
            {.fontSize = 28, .colour = Palette::kRed, .fontStyle = engine::FontStyle::Bold},
            {0, 266}, {292, 44});
    // At 292 wide the list leaves 8 on each side of a 276 wide row.
    engine::GameObject* list =
        ScrolledList::Build(column, "ClubList", {0, 10}, {292, 460}, kRowPitch, L::kWell);
    // The list's fixed first child: nothing, the note below says what an empty list means.
    B::Panel(list, "ClubsStart", {0, 0}, {0, 0});
    lobby.clubParent = list;
    lobby.clubRow = ClubRow();

    // Built after the list, whose area it overlaps, so it is drawn over it. It is left active
    // here; the lobby gets it below and decides when it shows.
    engine::GameObject* none = B::Panel(column, "CreateJoinPanel", {0, 120}, {276, 180});
    B::Background(none, L::kRow);
    L::Text(none, "Note", "lobby_no_club", {.fontSize = 20, .colour = Palette::kInk}, {0, 0},
            {256, 160});
    lobby.clubCreateJoinPanel = none;
    // The two buttons are 138 wide and centred at -73 and 73, which leaves 8 between them and
    // fills the column from -142 to 142.
    LobbySections::OpenWith(L::Button(column, "CreateClubButton", "lobby_create_club", {-73, -254},
                                      {138, 52}, Palette::kGreen, 20),
                            menu, LobbySection::CreateClub);
    LobbySections::OpenWith(
        L::Button(column, "JoinClubButton", "lobby_join_club", {73, -254}, {138, 52}, L::kBlue, 20),
        menu, LobbySection::JoinClub);
    // The list is assigned only after the component has been added. That is enough because Pick
    // reads clubParent when a response arrives, and does nothing if it is null.
    column->AddComponent<ClubAutoPick>()->clubParent = list;
}

} // namespace client::lobby
