/*
 * Builds the daily rewards screen out of plain widgets and hands each live part to one Rewards
 * component on the section's body. The bar button opens the section. Each day tile carries its own
 * DailyRewarditemList, and Rewards receives these in day order, together with the collect button,
 * its caption, the countdown and the referral label. Nothing here decides which day is due; the
 * method only places widgets and connects references.
 */
#include "client/scenes/lobby/RewardsSection.h"

#include "client/lobby/LobbyManager.h"
#include "client/rewards/Rewards.h"
#include "client/scenes/lobby/LobbyPieces.h"
#include "client/scenes/lobby/LobbySections.h"
#include "client/ui/MenuManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <string>

namespace client::lobby {

namespace {

using B = SceneBuilder;
using L = LobbyPieces;
constexpr engine::Vector2 kTileSize{112, 176};
constexpr float kTileStep = 124;

DailyRewarditemList* DayTile(engine::GameObject* body, int day) {
    // Centres the row on x 0: the middle of seven days is (7 + 1) / 2 = 4, so day 1 lands at (1 -
    // 4) * 124 = -372, day 4 at 0 and day 7 at 372. The step of 124 leaves 12 between tiles 112
    // wide.
    const float x = (float(day) - (RewardsSection::kDays + 1) / 2.0f) * kTileStep;
    engine::GameObject* tile = B::Panel(body, "Day" + std::to_string(day), {x, 60}, kTileSize);
    B::Background(tile, L::kRow);
    L::Text(tile, "DayLabel", "rewards_day", {.fontSize = 18, .colour = L::kMuted}, {0, 66},
            {96, 28});
    B::Label(tile, "Number", std::to_string(day),
             {.fontSize = 30, .colour = Palette::kInk, .fontStyle = engine::FontStyle::Bold},
             {0, 34}, {96, 36});
    B::Image(tile, "Chip", "chip_100", {0, -14}, {48, 48});
    auto* item = tile->AddComponent<DailyRewarditemList>();
    item->day = day;
    item->amountText =
        L::Value(tile, "Amount",
                 {.fontSize = 20, .colour = Palette::kGreen, .fontStyle = engine::FontStyle::Bold},
                 {0, -62}, {96, 28});
    engine::GameObject* tick = B::Panel(tile, "Tick", {30, 2}, {36, 36});
    B::Background(tick, Palette::kGreen);
    B::Image(tick, "Check", "icon_check", {0, 0}, {20, 20});
    // Every tile starts unticked; the item keeps the reference through which the tick can be shown
    // later.
    tick->SetActive(false);
    item->tick = tick;
    return item;
}

} // namespace

void RewardsSection::Build(LobbyManager& lobby, MenuManager& menu, engine::GameObject* bar) {
    LobbySections::OpenWith(
        L::Button(bar, "RewardsButton", "lobby_rewards", {-258, 0}, {80, 48}, Palette::kGreen, 18),
        menu, LobbySection::Rewards);

    engine::GameObject* body = LobbySections::Body(menu, LobbySection::Rewards);
    auto* rewards = body->AddComponent<Rewards>();
    L::Text(body, "Hint", "rewards_hint",
            {.fontSize = 20, .colour = Palette::kInk, .alignment = engine::TextAnchor::MiddleLeft},
            {0, 206}, {868, 40});
    for (int day = 1; day <= kDays; ++day)
        rewards->dailyRewards.emplace_back(DayTile(body, day));

    engine::Button* collect =
        B::Button(body, "CollectButton", "", {0, -110}, {320, 64}, Palette::kGreen);
    rewards->collectButton = collect;
    // The caption is found by its child name and used without a null check, so the button must
    // have a child called "Text" with a Label.
    auto* caption = collect->gameObject()->FindChild("Text")->GetComponent<engine::Label>();
    caption->fontSize = 26;
    rewards->collectText = caption;
    auto* countdown = body->AddComponent<DayCountdown>();
    // The countdown and Rewards share this one label, so whichever writes last decides what the
    // button says.
    countdown->target = caption;
    rewards->countdown = countdown;
    rewards->referralCodeText =
        L::Value(body, "ReferralCode", {.fontSize = 20, .colour = L::kMuted}, {0, -190}, {600, 32});
    rewards->balanceTexts = lobby.playerBalanceText;
}

} // namespace client::lobby
