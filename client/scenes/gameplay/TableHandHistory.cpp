// The table's hand history: its button and pop-up (HandDetail), and the running hand's
// commitment (HandDetailWitness) beside the button.
#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/gameplay/TableViewParts.h"
#include "client/scenes/lobby/LobbyPieces.h"
#include "client/scenes/lobby/ScrolledList.h"
#include "client/services/Localization.h"
#include "client/services/LocalizedText.h"
#include "client/teenpatti/GameManager.h"
#include "client/teenpatti/HandDetail.h"
#include "client/teenpatti/HandDetailWitness.h"
#include "client/teenpatti/SFSManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace client {

namespace {

using B = SceneBuilder;
using P = Palette;
using L = lobby::LobbyPieces;

constexpr engine::TextAnchor kLeft = engine::TextAnchor::MiddleLeft;
constexpr engine::Vector2 kBoxSize{1040, 580};
constexpr engine::Vector2 kListSize{980, 320};
// Below the tab strip the table host draws over the view's top.
constexpr engine::Vector2 kBoxPlace{0, -30};
// The distance from one row to the next, not the row's height: with rows 58 high it leaves a gap
// of 4. It must stay above kRowSize.y or the rows overlap. Five rows take 310 of the list's 320
// units.
constexpr float kRowPitch = 62;
constexpr engine::Vector2 kRowSize{960, 58};
constexpr engine::Vector2 kCardSize{40, 56};

// Creates the chip and the component that drives it. The component goes on root and not on the
// chip, so hiding the chip does not switch off the component as well.
HandDetailWitness& Commitment(engine::GameObject& root, SFSManager& decoder) {
    auto* witness = root.AddComponent<HandDetailWitness>();
    witness->sfsManager = &decoder;
    engine::Button* chip =
        B::Button(&root, "HandCommitment", "", {-180, -274}, {170, 34}, B::Hex(0x000000, 0.55f));
    // Relies on B::Button making a child named "Text" with a Label even when the caption is empty.
    // The result is used at once, so a change to that child's name in the builder breaks this
    // line.
    auto* text = chip->gameObject()->FindChild("Text")->GetComponent<engine::Label>();
    text->fontSize = 15;
    text->color = P::kGold;
    witness->commitmentObject = chip->gameObject();
    witness->commitmentText = text;
    witness->commitmentButton = chip;
    chip->gameObject()->SetActive(false);
    return *witness;
}

// The card back is copied out of the game here, when the template is made. game.backCard must
// therefore be set before BuildHandHistory runs, and assigning another one later does not reach
// the rows.
engine::Template<HandDetailItemList> Row(GameManager& game) {
    return B::RowTemplate<HandDetailItemList>(
        "HandRow", kRowSize,
        [backCard = game.backCard](engine::GameObject& row, HandDetailItemList& item) {
            B::Background(&row, L::kRow);
            // The columns are placed by their centres and must not run into each other: name -465
            // to -215, cards -130 to 10, amount 60 to 220, status 240 to 420, in a row that
            // reaches from -480 to 480.
            item.usernameText =
                L::Value(&row, "Name", {.fontSize = 20, .colour = P::kInk, .alignment = kLeft},
                         {-340, 0}, {250, 30});
            // Three cards of 40 units fit into the 140, with 20 left for the gaps.
            item.parent = B::Panel(&row, "Cards", {-60, 0}, {140, kCardSize.y});
            item.cardTemplate =
                engine::Template<engine::Image>("Card", [backCard](engine::GameObject& card) {
                    card.rectTransform.SetSize(kCardSize.x, kCardSize.y);
                    card.AddComponent<engine::Image>(backCard);
                });
            item.totalAmountPlacedText =
                L::Value(&row, "Amount", {.fontSize = 20, .fontStyle = engine::FontStyle::Bold},
                         {140, 0}, {160, 30});
            item.statusText = L::Value(&row, "Status", {.fontSize = 18, .colour = L::kMuted},
                                       {330, 0}, {180, 30});
        });
}

engine::Template<engine::Label> Header() {
    return engine::Template<engine::Label>("HandHeader", [](engine::GameObject& header) {
        // Same size as a hand's row, so headers and rows can share one list with a single pitch.
        header.rectTransform.SetSize(kRowSize.x, kRowSize.y);
        auto* label = header.AddComponent<engine::Label>();
        label->fontSize = 20;
        label->fontStyle = engine::FontStyle::Bold;
        label->color = P::kInk;
    });
}

// Builds the pop-up and fills the remaining fields of `history`. The buttons for previous, next
// and verify get no click action here; they are only handed over.
void Panel(engine::GameObject& root, HandDetail& history) {
    engine::GameObject* shade = B::Shade(&root, "HandHistory", 0.5f);
    engine::GameObject* box = B::Panel(shade, "Box", kBoxPlace, kBoxSize);
    B::Background(box, P::kPaper);
    L::Text(box, "Title", "hand_history_title",
            {.fontSize = 28, .colour = P::kInk, .fontStyle = engine::FontStyle::Bold}, {-300, 250},
            {380, 44});
    history.onMinusButton =
        L::Button(box, "PreviousButton", "table_less", {-90, 250}, {48, 44}, P::kGrey, 26);
    history.totalText =
        L::Value(box, "Total", {.fontSize = 22, .colour = P::kInk}, {0, 250}, {120, 44});
    history.onPlusButton =
        L::Button(box, "NextButton", "table_more", {90, 250}, {48, 44}, P::kGrey, 26);
    engine::Button* close =
        B::CloseButton(box, shade, Localization::GetString("hand_history_close"), {400, 250});
    // GetString has resolved the caption once for the button above; this attaches the key itself,
    // and both calls must use the same one.
    LocalizedText::Attach(close->gameObject(), "hand_history_close");

    engine::GameObject* list =
        lobby::ScrolledList::Build(box, "Hands", {0, 50}, kListSize, kRowPitch, L::kWell);
    // This label is a child of the very list that receives the rows. Code that counts or clears
    // the children of history.parent has to allow for it.
    L::Text(list, "Empty", "hand_history_empty", {.fontSize = 20, .colour = L::kMuted}, {0, 0},
            {900, 40});
    history.parent = list;

    // Shared by the seed and the commitment, so the two lines stay aligned for comparison. They
    // sit 26 apart below the list, whose lower edge is at 50 - 160 = -110.
    const TextStyle proof{.fontSize = 15, .colour = P::kInk, .alignment = kLeft};
    history.seedText = L::Value(box, "Seed", proof, {0, -142}, {980, 26});
    history.commitmentText = L::Value(box, "Commitment", proof, {0, -168}, {980, 26});
    history.verifyButton =
        L::Button(box, "VerifyButton", "hand_verify", {-400, -232}, {180, 52}, P::kGreen, 24);
    // Starts at -290, which is 20 to the right of the verify button's edge at -310. At 80 high it
    // has room for a verdict of more than one line.
    history.verdictText = L::Value(
        box, "Verdict", {.fontSize = 18, .fontStyle = engine::FontStyle::Bold, .alignment = kLeft},
        {100, -232}, {780, 80});
    shade->SetActive(false);
    // The panel handed over is the shade, not the box: the shade is the parent, so switching it
    // shows or hides both together, just as the close button does.
    history.panel = shade;
}

} // namespace

// Puts the witness and the history on root, side by side, and wires them together. The witness
// comes first because the history keeps a pointer to it. Both read from the same decoder.
void table_view::BuildHandHistory(engine::GameObject& root, GameManager& game,
                                  SFSManager& decoder) {
    HandDetailWitness& witness = Commitment(root, decoder);
    auto* history = root.AddComponent<HandDetail>();
    history->sfsManager = &decoder;
    history->gameManager = &game;
    history->witness = &witness;
    history->rowTemplate = Row(game);
    history->headerTemplate = Header();
    // Shares the chip's column and width and lies just below it: the chip ends at -291 and this
    // button starts at -298.
    history->handDetailButton = L::Button(&root, "HandHistoryButton", "hand_history", {-180, -318},
                                          {170, 40}, L::kBlue, 20);
    Panel(root, *history);
}

} // namespace client
