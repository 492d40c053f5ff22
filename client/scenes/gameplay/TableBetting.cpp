// Sections: the betting panel; the table's limits.
#include "client/lobby/TableInfo.h"
#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/gameplay/TableViewParts.h"
#include "client/scenes/lobby/LobbyPieces.h"
#include "client/teenpatti/BettingPanel.h"
#include "client/teenpatti/GameManager.h"
#include "client/teenpatti/SFSManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

namespace client::table_view {

namespace {

using B = SceneBuilder;
using P = Palette;

constexpr engine::TextAnchor kLeft = engine::TextAnchor::MiddleLeft;
constexpr engine::TextAnchor kRight = engine::TextAnchor::MiddleRight;

} // namespace

// ---- the betting panel

void BuildBetting(engine::GameObject& root, GameManager& game, SFSManager& decoder) {
    // The panel covers x 260 to 620 and y -343 to -193 on the reference screen, which keeps it
    // just inside the 16-unit margin at the right and bottom.
    engine::GameObject* host = B::Panel(&root, "BettingPanel", {440, -268}, {360, 150});
    auto* panel = host->AddComponent<BettingPanel>();
    panel->sfsManager = &decoder;
    engine::GameObject* inner = B::Panel(host, "Controls", {0, 0}, {360, 150});
    B::Background(inner, B::Hex(0x000000, 0.6f));
    // The component is on the host, while obj is the child that holds the ordinary controls. The
    // stake slider below is a sibling of that child, so either can be shown without the other, and
    // hiding the host hides both.
    panel->obj = inner;
    const engine::Vector2 wide{106, 52};
    using Pieces = lobby::LobbyPieces;
    panel->packButton =
        Pieces::Button(inner, "PackButton", "table_pack", {-118, 36}, wide, P::kRed, 24);
    panel->blindButton =
        Pieces::Button(inner, "BlindButton", "table_blind", {0, 36}, wide, P::kGreen, 24);
    // The chaal button lies exactly over the blind button, so only one of the two should be active
    // at a time.
    panel->chaalButton =
        Pieces::Button(inner, "ChaalButton", "table_chaal", {0, 36}, wide, P::kGreen, 24);
    panel->showButton =
        Pieces::Button(inner, "ShowButton", "table_show", {118, 36}, wide, P::kGold, 24);
    panel->sideShowButton = Pieces::Button(inner, "SideShowButton", "table_side_show_button",
                                           {-118, -36}, wide, P::kGold, 20);
    panel->decBet =
        Pieces::Button(inner, "DecreaseButton", "table_less", {-30, -36}, {44, 52}, P::kGrey, 26);
    // The stake stands between the less and more buttons and fills the gap exactly: they end at x
    // -8 and begin at x 40, and the label is 48 wide around 16. A wider label would run under
    // them.
    panel->betAmountText.emplace_back(
        B::Label(inner, "Stake", "", {.fontSize = 24, .colour = P::kGold}, {16, -36}, {48, 40}));
    panel->incButton =
        Pieces::Button(inner, "IncreaseButton", "table_more", {62, -36}, {44, 52}, P::kGrey, 26);
    panel->cardSeenButton =
        Pieces::Button(inner, "SeeCardsButton", "table_see", {132, -36}, {84, 52}, P::kGrey, 24);

    // Centred 145 above the host and 130 high, the slider panel starts at y 80, five units over
    // the controls' top edge at 75.
    engine::GameObject* sliderPanel = B::Panel(host, "StakeSlider", {0, 145}, {360, 130});
    B::Background(sliderPanel, B::Hex(0x000000, 0.75f));
    engine::GameObject* track = B::Panel(sliderPanel, "Slider", {-40, 22}, {240, 26});
    track->AddComponent<engine::Image>()->color = P::kGrey;
    panel->betSlider = track->AddComponent<engine::Slider>();
    // The slider moves in whole steps, so its value has no fraction.
    panel->betSlider->wholeNumbers = true;
    panel->sliderBetAmountText = B::Label(
        sliderPanel, "Value", "", {.fontSize = 24, .colour = P::kGold}, {130, 22}, {80, 30});
    panel->betButton =
        Pieces::Button(sliderPanel, "BetButton", "table_bet", {0, -32}, {140, 42}, P::kGreen, 24);
    sliderPanel->SetActive(false);
    panel->sliderObject = sliderPanel;
    // These three are switched off one by one, besides the host. Turning the host on therefore
    // shows pack, blind, see and the stake controls, while chaal, show, side show and the slider
    // wait to be switched on themselves.
    panel->chaalButton->gameObject()->SetActive(false);
    panel->showButton->gameObject()->SetActive(false);
    panel->sideShowButton->gameObject()->SetActive(false);
    host->SetActive(false);
    game.bettingPanel = panel;

    // ---- the table's limits

    engine::GameObject* info = B::Panel(&root, "TableInfo", {-440, -260}, {340, 164});
    B::Background(info, B::Hex(0x000000, 0.45f));
    auto* limits = info->AddComponent<TableInfo>();
    // Adds one line of the table and returns the label for its value, which starts empty. The
    // caption takes its text from the key and is not kept. The value's object is named after the
    // caption argument and the caption's object adds "Caption", as in "Boot" and "BootCaption".
    const auto row = [&](const char* caption, const char* key, int line) {
        const float y = 60.0f - 20.0f * static_cast<float>(line);
        lobby::LobbyPieces::Text(info, std::string(caption) + "Caption", key,
                                 {.fontSize = 17, .colour = P::kPaper, .alignment = kLeft},
                                 {-70, y}, {180, 20});
        return B::Label(info, caption, "",
                        {.fontSize = 17, .colour = P::kGold, .alignment = kRight}, {90, y},
                        {130, 20});
    };
    limits->bootAmountText = row("Boot", "table_limit_boot", 0);
    limits->noOfBlindText = row("Blinds", "table_limit_blinds", 1);
    limits->maxChaalText = row("Max chaal", "table_limit_max_chaal", 2);
    limits->maxPotText = row("Max pot", "table_limit_max_pot", 3);
    limits->minBuyInText = row("Min buy-in", "table_limit_min_buy_in", 4);
    limits->maxBuyInText = row("Max buy-in", "table_limit_max_buy_in", 5);
    limits->gameModeText = row("Mode", "table_limit_mode", 6);
    // The limits start hidden, and the game manager receives the object itself, so it can show or
    // hide the whole block without knowing the labels.
    info->SetActive(false);
    game.bettingInfoPanel = info;
}

} // namespace client::table_view
