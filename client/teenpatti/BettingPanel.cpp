/*
 * Drives one betting turn. Enabling the panel subscribes the buttons and applies `turnStatus`,
 * which therefore has to be filled beforehand; disabling drops the subscriptions. The handlers
 * either adjust the stake locally or end in betPlace, which sends the action, hides the panel and
 * puts its buttons back to their starting state. The game's betting info panel is hidden while
 * this one is enabled and shown again afterwards.
 */
#include "client/teenpatti/BettingPanel.h"

#include "client/lobby/NumberText.h"
#include "client/services/AudioPlayer.h"
#include "client/session/MyInfo.h"
#include "client/teenpatti/GameManager.h"
#include "client/teenpatti/SFSManager.h"
#include "client/teenpatti/TableCommands.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "realtime/DataObject.h"

namespace client {

namespace tc = table_commands;

engine::StaticEvent<const std::string&> BettingPanel::OnBetPlaced;

namespace {

// SetActive is called only on a real change, and a button the scene does not assign is skipped.
void Visible(const engine::Ref<engine::Button>& button, bool shown) {
    if (button && button->gameObject()->activeSelf() != shown)
        button->gameObject()->SetActive(shown);
}

void Clickable(const engine::Ref<engine::Button>& button, bool on) {
    if (button)
        button->interactable = on;
}

} // namespace

// The subscription is kept in `wiring_`, so clearing that list disconnects the handler.
void BettingPanel::Wire(const engine::Ref<engine::Button>& button,
                        void (BettingPanel::*handler)()) {
    if (button)
        wiring_.push_back(button->onClick.Subscribe([this, handler] { (this->*handler)(); }));
}

void BettingPanel::OnEnable() {
    GameManager* game = sfsManager ? sfsManager->gameManger.get() : nullptr;
    // Without a game manager the cards count as unseen and the button is offered.
    Visible(cardSeenButton, !(game && game->cardSeen));
    // Cleared before subscribing so that no button ends up with two handlers, which would send one
    // click's bet twice.
    wiring_.clear();
    if (packButton)
        wiring_.push_back(packButton->onClick.Subscribe([this] { betPlace(0, Action::Pack); }));
    Wire(decBet, &BettingPanel::Decrease);
    Wire(incButton, &BettingPanel::Increase);
    Wire(blindButton, &BettingPanel::ToggleSlider);
    Wire(chaalButton, &BettingPanel::ToggleSlider);
    if (betButton)
        wiring_.push_back(betButton->onClick.Subscribe([this] {
            if (sliderObject)
                sliderObject->SetActive(false);
            // The cast drops the fraction, so a slider at 150.9 stakes 150. Without a slider the
            // stake set by the increase and decrease buttons is used.
            betPlace(betSlider ? static_cast<std::int32_t>(betSlider->value()) : betamount_,
                     Action::Stake);
        }));
    if (showButton)
        wiring_.push_back(
            showButton->onClick.Subscribe([this] { betPlace(betamount_, Action::Show); }));
    if (sideShowButton)
        wiring_.push_back(
            sideShowButton->onClick.Subscribe([this] { betPlace(betamount_, Action::SideShow); }));
    Wire(cardSeenButton, &BettingPanel::SeeCards);
    if (betSlider)
        wiring_.push_back(
            betSlider->onValueChanged.Subscribe([this](float) { OnSliderValueChange(); }));
    // Passes the panel's own record, so the assignment inside is a self-assignment and only the
    // slider changes.
    SetStakeLimits(turnStatus);
    if (game && game->bettingInfoPanel)
        game->bettingInfoPanel->SetActive(false);
}

void BettingPanel::OnDisable() {
    wiring_.clear();
    GameManager* game = sfsManager ? sfsManager->gameManger.get() : nullptr;
    if (game && game->bettingInfoPanel)
        game->bettingInfoPanel->SetActive(true);
}

void BettingPanel::SetStakeLimits(const LoadTurnStatusData& turn) {
    turnStatus = turn;
    if (!betSlider)
        return;
    // The range is set before the value, so the stake is assigned within this turn's limits and
    // not the previous turn's: from 10-40 to 80-160, 80 would lie outside the old range.
    betSlider->minValue = static_cast<float>(turn.betamount);
    betSlider->maxValue = static_cast<float>(turn.maxBetAmount);
    betSlider->value(static_cast<float>(turn.betamount));
}

// Blind and chaal exclude each other, so one flag drives both buttons.
void BettingPanel::isBlind(bool value) {
    isBlind_ = value;
    Visible(blindButton, value);
    Visible(chaalButton, !value);
}

void BettingPanel::canShow(bool value) {
    canShow_ = value;
    Visible(showButton, value);
}

void BettingPanel::canSideShow(bool value) {
    canSideShow_ = value;
    Visible(sideShowButton, value);
}

void BettingPanel::betamount(std::int32_t value) {
    betamount_ = value;
    for (const auto& label : betAmountText)
        if (label)
            label->text = std::to_string(value);
}

// The decrease button starts disabled because the stake is at its lowest, the same state Decrease
// leaves.
void BettingPanel::UpdateButton() {
    Clickable(decBet, false);
    for (const auto& button :
         {incButton, cardSeenButton, blindButton, chaalButton, showButton, sideShowButton})
        Clickable(button, true);
}

// The pack button is not in the list, so a player who cannot pay can still fold.
void BettingPanel::IsLowBalanceCondition() {
    for (const auto& button :
         {sideShowButton, blindButton, chaalButton, showButton, incButton, cardSeenButton})
        Clickable(button, false);
}

void BettingPanel::OnSliderValueChange() {
    if (betSlider && sliderBetAmountText)
        sliderBetAmountText->text = GeneralNumberText(betSlider->value());
}

// Increase and decrease jump between the two ends instead of stepping: with a stake of 100 and a
// limit of 200, the amount is either 100 or 200. Just one of the two buttons is clickable
// afterwards.
void BettingPanel::Decrease() {
    betamount(turnStatus.betamount);
    Clickable(decBet, false);
    Clickable(incButton, true);
}

void BettingPanel::Increase() {
    betamount(turnStatus.maxBetAmount);
    Clickable(decBet, true);
    Clickable(incButton, false);
}

void BettingPanel::ToggleSlider() {
    if (sliderObject)
        sliderObject->SetActive(!sliderObject->activeSelf());
}

void BettingPanel::SeeCards() {
    Visible(cardSeenButton, false);
    // Remembered on the game manager so that the next OnEnable keeps the button hidden.
    if (GameManager* game = sfsManager ? sfsManager->gameManger.get() : nullptr)
        game->cardSeen = true;
    realtime::DataObject params;
    params.PutUtfString(tc::kUser, MyInfo::username);
    if (sfsManager)
        sfsManager->Send(tc::kCardSeen, params);
}

// Sends any of the four actions as one message. At most one of the three flags is true, and a
// plain stake is the case where all are false; a pack carries stake 0.
void BettingPanel::betPlace(std::int32_t stake, Action action) {
    AudioPlayer::PlaySFX("bet");
    realtime::DataObject params;
    params.PutInt(tc::kStake, stake);
    params.PutBool(tc::kPack, action == Action::Pack);
    params.PutBool(tc::kShow, action == Action::Show);
    params.PutBool(tc::kSideShowKey, action == Action::SideShow);
    // The room is read before the panel hides: hiding may drop the last handle to it.
    const std::string room = sfsManager ? sfsManager->roomName : std::string();
    if (sfsManager)
        sfsManager->Send(tc::kBetPlaced, params);
    gameObject()->SetActive(false);
    // Resets the buttons for the next turn by touching their visibility directly, so isBlind_,
    // canShow_ and canSideShow_ keep their old values until the setters are called again.
    Visible(showButton, false);
    Visible(sideShowButton, false);
    Visible(blindButton, true);
    Visible(chaalButton, false);
    // Brings the stake back to the turn's own amount, so an increase does not carry over.
    Decrease();
    if (action != Action::SideShow)
        OnBetPlaced.Invoke(room);
}

} // namespace client
