/*
 * Fills the two button panels of the club header, one for the manager and one for an ordinary
 * member. In the manager's panel the two buttons that ClubDetail already holds are moved into a
 * grid and four new ones are added around them; the member's panel gets a single row of three. The
 * new buttons do nothing but open a menu section through LobbySections::OpenWith. A panel that is
 * null is skipped, and the other is still filled.
 */
#include "client/scenes/lobby/ClubHeaderButtons.h"

#include "client/lobby/ClubDetail.h"
#include "client/scenes/Palette.h"
#include "client/scenes/lobby/LobbyPieces.h"
#include "client/scenes/lobby/LobbySections.h"
#include "client/ui/MenuManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace client::lobby {

namespace {

using L = LobbyPieces;

// The manager's grid: three columns, two rows, in the panel's 288 x 72.
constexpr engine::Vector2 kCell{92, 32};
// Cells 92 wide at a step of 98 leave gaps of 6, and the outer edges fall at -144 and 144, exactly
// the panel's 288. The rows below reach from -35 to 35, within its 72.
constexpr float kColumnX[] = {-98, 0, 98};
constexpr float kRowY[] = {19, -19};
constexpr int kGridFont = 15;

// Moves and resizes a button to a cell. Column must be 0 to 2 and row 0 or 1, since they index the
// arrays directly; column 2, row 1 gives the centre (98, -19).
void PlaceInGrid(engine::Button& button, int column, int row) {
    engine::GameObject* object = button.gameObject();
    object->rectTransform.SetSize(kCell.x, kCell.y);
    object->anchoredPosition({kColumnX[column], kRowY[row]});
    // The caption is a separate child with its own size and font, so it is fitted to the cell as
    // well; otherwise a button made for a larger place would keep its old text box. A button
    // without the child is just moved.
    if (engine::GameObject* caption = object->FindChild("Text")) {
        caption->rectTransform.SetSize(kCell.x, kCell.y);
        if (auto* label = caption->GetComponent<engine::Label>())
            label->fontSize = kGridFont;
    }
}

// The position given to the new button is only a filler: PlaceInGrid sets the real one straight
// after, so new and moved buttons get the same geometry.
void GridButton(engine::GameObject* panel, MenuManager& menu, const char* name, const char* key,
                int column, int row, engine::Color colour, LobbySection section) {
    engine::Button* button = L::Button(panel, name, key, {0, 0}, kCell, colour, kGridFont);
    PlaceInGrid(*button, column, row);
    LobbySections::OpenWith(button, menu, section);
}

} // namespace

void ClubHeaderButtons::Build(ClubDetail& header, MenuManager& menu) {
    if (engine::GameObject* manager = header.bottomPanel.get()) {
        // These two are moved, not rebuilt, so whatever their clicks already do stays attached. If
        // one is missing its cell stays empty and the others keep their places.
        if (header.createButton)
            PlaceInGrid(*header.createButton, 0, 0);
        if (header.clubAddAmountButton)
            PlaceInGrid(*header.clubAddAmountButton, 1, 0);
        GridButton(manager, menu, "MembersButton", "club_members_button", 2, 0, L::kBlue,
                   LobbySection::Members);
        GridButton(manager, menu, "TradesButton", "club_trades_button", 0, 1, L::kBlue,
                   LobbySection::TradeRecords);
        GridButton(manager, menu, "StatisticsButton", "club_statistics_button", 1, 1, L::kBlue,
                   LobbySection::Statistics);
        GridButton(manager, menu, "DisbandButton", "club_disband", 2, 1, Palette::kRed,
                   LobbySection::DisbandClub);
    }
    // Tested separately from the manager's panel; which of the two is visible is not decided here.
    if (engine::GameObject* member = header.memberPanel.get()) {
        // The buttons say what a member can do, in place of the note.
        if (engine::GameObject* note = member->FindChild("Note"))
            note->SetActive(false);
        struct Entry {
            const char* name;
            const char* key;
            float x;
            engine::Color colour;
            LobbySection section;
        };
        // The x values repeat the grid's columns, but the buttons are 56 high because there is
        // only one row.
        const Entry kEntries[] = {
            {"AskChipsButton", "club_ask_chips_button", -98, Palette::kGold,
             LobbySection::AskForChips},
            {"TradesButton", "club_trades_button", 0, L::kBlue, LobbySection::TradeRecords},
            {"LeaveButton", "club_leave", 98, Palette::kRed, LobbySection::LeaveClub},
        };
        for (const Entry& entry : kEntries)
            LobbySections::OpenWith(
                L::Button(member, entry.name, entry.key, {entry.x, 0}, {92, 56}, entry.colour, 16),
                menu, entry.section);
    }
}

} // namespace client::lobby
