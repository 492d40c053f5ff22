// Sections: the betting panel; the table's limits.
#include "client/lobby/TableInfo.h"
#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/gameplay/TableViewParts.h"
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
    engine::GameObject* host = B::Panel(&root, "BettingPanel", {440, -268}, {360, 150});
    auto* panel = host->AddComponent<BettingPanel>();
    panel->sfsManager = &decoder;
    engine::GameObject* inner = B::Panel(host, "Controls", {0, 0}, {360, 150});
    B::Background(inner, B::Hex(0x000000, 0.6f));
    panel->obj = inner;
    const engine::Vector2 wide{106, 52};
    panel->packButton = B::Button(inner, "PackButton", "Pack", {-118, 36}, wide, P::kRed);
    panel->blindButton = B::Button(inner, "BlindButton", "Blind", {0, 36}, wide, P::kGreen);
    panel->chaalButton = B::Button(inner, "ChaalButton", "Chaal", {0, 36}, wide, P::kGreen);
    panel->showButton = B::Button(inner, "ShowButton", "Show", {118, 36}, wide, P::kGold);
    panel->sideShowButton =
        B::Button(inner, "SideShowButton", "Side show", {-118, -36}, wide, P::kGold);
    panel->decBet = B::Button(inner, "DecreaseButton", "-", {-30, -36}, {44, 52}, P::kGrey);
    panel->betAmountText.emplace_back(
        B::Label(inner, "Stake", "", {.fontSize = 24, .colour = P::kGold}, {16, -36}, {48, 40}));
    panel->incButton = B::Button(inner, "IncreaseButton", "+", {62, -36}, {44, 52}, P::kGrey);
    panel->cardSeenButton =
        B::Button(inner, "SeeCardsButton", "See", {132, -36}, {84, 52}, P::kGrey);

    engine::GameObject* sliderPanel = B::Panel(host, "StakeSlider", {0, 145}, {360, 130});
    B::Background(sliderPanel, B::Hex(0x000000, 0.75f));
    engine::GameObject* track = B::Panel(sliderPanel, "Slider", {-40, 22}, {240, 26});
    track->AddComponent<engine::Image>()->color = P::kGrey;
    panel->betSlider = track->AddComponent<engine::Slider>();
    panel->betSlider->wholeNumbers = true;
    panel->sliderBetAmountText = B::Label(
        sliderPanel, "Value", "", {.fontSize = 24, .colour = P::kGold}, {130, 22}, {80, 30});
    panel->betButton = B::Button(sliderPanel, "BetButton", "Bet", {0, -32}, {140, 42}, P::kGreen);
    sliderPanel->SetActive(false);
    panel->sliderObject = sliderPanel;
    panel->chaalButton->gameObject()->SetActive(false);
    panel->showButton->gameObject()->SetActive(false);
    panel->sideShowButton->gameObject()->SetActive(false);
    host->SetActive(false);
    game.bettingPanel = panel;

    // ---- the table's limits

    engine::GameObject* info = B::Panel(&root, "TableInfo", {-440, -260}, {340, 164});
    B::Background(info, B::Hex(0x000000, 0.45f));
    auto* limits = info->AddComponent<TableInfo>();
    const auto row = [&](const char* caption, int line) {
        const float y = 60.0f - 20.0f * static_cast<float>(line);
        B::Label(info, std::string(caption) + "Caption", caption,
                 {.fontSize = 17, .colour = P::kPaper, .alignment = kLeft}, {-70, y}, {180, 20});
        return B::Label(info, caption, "",
                        {.fontSize = 17, .colour = P::kGold, .alignment = kRight}, {90, y},
                        {130, 20});
    };
    limits->bootAmountText = row("Boot", 0);
    limits->noOfBlindText = row("Blinds", 1);
    limits->maxChaalText = row("Max chaal", 2);
    limits->maxPotText = row("Max pot", 3);
    limits->minBuyInText = row("Min buy-in", 4);
    limits->maxBuyInText = row("Max buy-in", 5);
    limits->gameModeText = row("Mode", 6);
    info->SetActive(false);
    game.bettingInfoPanel = info;
}

} // namespace client::table_view
