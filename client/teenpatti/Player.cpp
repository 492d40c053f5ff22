/*
 * Drives what one seat of the table shows: name, balance, turn timer, cards, chips and speech
 * bubble. Table events arrive as method calls; those that carry a player name compare it with the
 * seat's own and leave other seats' cards and fold marks alone. The cards are not owned here:
 * their container is looked up in the GameManager by seat index, so they need sfsManager and the
 * right index to be set. Chip flights and chat bubbles run as coroutines over several frames.
 * Disabling the seat resets its hand display and ends its bet subscription.
 */
#include "client/teenpatti/Player.h"

#include "client/lobby/NumberText.h"
#include "client/services/Localization.h"
#include "client/session/MyInfo.h"
#include "client/teenpatti/BettingPanel.h"
#include "client/teenpatti/CardCode.h"
#include "client/teenpatti/GameManager.h"
#include "client/teenpatti/PlayerChatitem.h"
#include "client/teenpatti/SFSManager.h"
#include "client/teenpatti/TableTexts.h"
#include "client/ui/Interpolate.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <algorithm>

namespace client {

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    // Does nothing for an unset object or one already in the wanted state.
    if (engine::GameObject* o = object.get(); o && o->activeSelf() != shown)
        o->SetActive(shown);
}

void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (label)
        label->text = text;
}

} // namespace

void Player::OnEnable() {
    isShowinCard = false;
    betPlaced_ = BettingPanel::OnBetPlaced.Subscribe([this](const std::string& room) {
        // Only the table where the local player acted stops its timers.
        if (sfsManager && sfsManager->roomName == room)
            StopTimer();
    });
    Show(winnerObject, false);
}

void Player::OnDisable() {
    ResetPlayer();
    betPlaced_ = {};
}

// Null until the seat is linked to a table with a GameManager; callers have to check.
GameManager* Player::game() const {
    return sfsManager ? sfsManager->gameManger.get() : nullptr;
}

// Looked up on every call, so a changed seat index leads to another container at once.
engine::GameObject* Player::CardHolder() const {
    GameManager* g = game();
    return g ? g->getPlayerCardParent(seatIndex_) : nullptr;
}

// --- properties

void Player::playerProfile(const std::string& sprite) {
    playerProfile_ = sprite;
    if (playerProfilePic)
        playerProfilePic->sprite = sprite;
}

void Player::playerName(const std::string& name) {
    playerName_ = name;
    SetText(playerNameText, name);
}

void Player::isSitOut(bool value) {
    isSitOut_ = value;
    Show(sitOutObject, value);
}

void Player::playerBalance(double value) {
    playerBalance_ = value;
    SetText(playerBalanceText, GeneralNumberText(value));
}

void Player::isPlaying(bool value) {
    isPlaying_ = value;
    GameManager* g = game();
    // The value is stored in every case, but cards are touched only for a player who joins a hand
    // already started.
    if (!value || !g || !g->isGameStarted)
        return;
    if (engine::GameObject* holder = CardHolder()) {
        if (!holder->activeSelf()) {
            holder->SetActive(true);
            isShowinCard = true;
        }
        // Runs for an open container too, so pictures left from an earlier hand turn face down.
        for (int i = 0; i < holder->childCount(); ++i)
            if (auto* picture = holder->GetChild(i)->GetComponent<engine::Image>())
                picture->sprite = g->backCard;
    }
}

void Player::isFold(bool value) {
    isFold_ = value;
    Show(packedObject, value);
}

void Player::seatIndex(int value) {
    seatIndex_ = value;
    engine::Debug::Log(" --- >seatindex" + std::to_string(value));
}

// --- timer, dealer, reset

void Player::OnTurnStatus(int counter, bool timeBank) {
    // A table's turn may last longer than the usual 15 seconds: the ring then spans its first
    // tick. The time bank fills the ring again and spans from its own first tick.
    const float seconds = static_cast<float>(counter);
    // The span must be chosen before `turnObject` is shown below, because its hidden state marks
    // the first tick of a turn. With the usual 15 seconds, a turn starting at 30 spans 30 and is
    // half full at 15; one starting at 10 still spans 15. The lower limit of 1 in the time bank
    // prevents a division by zero. Within a turn the span can grow but not shrink, so a raised
    // counter does not overfill the ring.
    if (timeBank && !inTimeBank_)
        turnSpan_ = std::max(1.0f, seconds);
    else if (!turnObject || !turnObject->activeSelf())
        turnSpan_ = std::max(kTurnSeconds, seconds);
    else
        turnSpan_ = std::max(turnSpan_, seconds);
    inTimeBank_ = timeBank;
    Show(timeBankObject, timeBank);
    Show(turnObject, true);
    if (engine::Image* ring = turnImage.get()) {
        ring->gameObject()->SetActive(true);
        ring->fillAmount(seconds / turnSpan_);
    }
    SetText(turnText, std::to_string(counter));
}

void Player::StopTimer() {
    inTimeBank_ = false;
    Show(timeBankObject, false);
    // Hiding this also makes the next OnTurnStatus count as the first tick of a new turn.
    Show(turnObject, false);
    if (engine::Image* ring = turnImage.get()) {
        ring->fillAmount(0);
        ring->gameObject()->SetActive(false);
    }
}

void Player::AssignDealer(const std::string& name) {
    if (!dealerIcon)
        return;
    // The empty check keeps a seat without a name from matching an empty dealer name.
    const bool dealer = !playerName_.empty() && playerName_ == name;
    if (dealerIcon->gameObject()->activeSelf() != dealer)
        dealerIcon->gameObject()->SetActive(dealer);
}

// Clears what belongs to one hand: status text, timer, cards, fold and winner marks. Name, picture
// and balance stay.
void Player::ResetPlayer() {
    SetText(betStatusText, "");
    StopTimer();
    Show(packedObject, false);
    if (engine::GameObject* holder = sfsManager ? CardHolder() : nullptr;
        holder && holder->activeSelf()) {
        holder->SetActive(false);
        isShowinCard = false;
    }
    isFold(false);
    Show(winnerObject, false);
}

// --- chips

void Player::BootDeduction(double amount, Chips chips) {
    // A zero or negative amount is ignored entirely; even the timer keeps running.
    if (amount <= 0)
        return;
    StopTimer();
    if (chips == Chips::Deduct) {
        // The chip goes back to the seat before it is shown, as a flight cut short may have left
        // it on its way to the pot.
        PutBootHome();
        SetText(bootObjectText, GeneralNumberText(amount));
        Show(bootObject, true);
        // A flight still running has to end first, or its last steps would blank and hide the chip
        // of the new bet.
        StopCoroutine(betFlight_);
        betFlight_ = StartCoroutine(BetFlight());
    } else {
        engine::Debug::Log("amount  : " + GeneralNumberText(amount));
        SetText(winAmountText, GeneralNumberText(amount));
        StopCoroutine(winFlight_);
        winFlight_ = StartCoroutine(WinFlight());
    }
}

void Player::PutBootHome() {
    if (bootObject)
        bootObject->position(gameObject()->position());
}

// Moves the bet chip from the seat to the pot, then hides it and brings it home. The chip's time
// is kBetChipSeconds whether or not there is a pot to fly to.
engine::Routine Player::BetFlight() {
    GameManager* g = game();
    if (bootObject && g && g->centerPos) {
        Interpolate::Position move(bootObject.get(), gameObject()->position(),
                                   g->centerPos->position(), kFlightSeconds);
        co_await engine::WaitForSeconds{kFlightSeconds};
        // On the pot the chip's amount would cover the pot's own.
        SetText(bootObjectText, "");
        // The rest of the chip's time, which requires kBetChipSeconds to be no shorter than
        // kFlightSeconds.
        co_await engine::WaitForSeconds{kBetChipSeconds - kFlightSeconds};
        // The movement ends before the chip is sent home, so the two do not compete for its
        // position.
        move.Stop();
    } else {
        co_await engine::WaitForSeconds{kBetChipSeconds};
    }
    SetText(bootObjectText, "");
    Show(bootObject, false);
    PutBootHome();
}

// Moves the pot itself to the winner's seat, unlike BetFlight, which moves the seat's own chip.
// The winner mark appears once the flight time is over, also when there is no pot to move.
engine::Routine Player::WinFlight() {
    GameManager* g = game();
    // Held as references and tested again after the wait, since the objects are used across
    // several frames.
    engine::Ref<engine::GameObject> pot = g ? g->centerPoint : engine::Ref<engine::GameObject>();
    engine::Ref<engine::GameObject> home = g ? g->centerPos : engine::Ref<engine::GameObject>();
    if (pot && home) {
        Interpolate::Position move(pot.get(), home->position(), gameObject()->position(),
                                   kFlightSeconds);
        co_await engine::WaitForSeconds{kFlightSeconds};
        move.Stop();
    } else {
        co_await engine::WaitForSeconds{kFlightSeconds};
    }
    Show(winnerObject, true);
    SetText(bootObjectText, "");
    Show(bootObject, false);
    PutBootHome();
    // The pot returns to the centre, ready to collect the next bets.
    if (pot && home)
        pot->position(home->position());
    co_await engine::NextFrame{};
}

// --- cards

void Player::OpenHolder() {
    // `isShowinCard` is set here only when the container was really closed; ShowCard relies on
    // that flag to open it again.
    if (engine::GameObject* holder = CardHolder(); holder && !holder->activeSelf()) {
        holder->SetActive(true);
        isShowinCard = true;
    }
}

void Player::cardDistributed() {
    OpenHolder();
    GameManager* g = game();
    engine::GameObject* holder = CardHolder();
    // The container may be missing even when the manager is there, so both are tested before the
    // cards are turned face down.
    if (!g || !holder)
        return;
    for (int i = 0; i < holder->childCount(); ++i)
        if (auto* picture = holder->GetChild(i)->GetComponent<engine::Image>())
            picture->sprite = g->backCard;
}

void Player::ShowOpenCard(bool show) {
    engine::GameObject* holder = CardHolder();
    GameManager* g = game();
    if (!holder || !g)
        return;
    engine::Debug::Log("seatin index : " + std::to_string(seatIndex_) + "   - > " +
                       (isShowinCard ? "True" : "False"));
    if (!holder->activeSelf()) {
        holder->SetActive(show);
        isShowinCard = true;
    }
    // A hand this player may not see is "": its cards stay face down.
    const auto cards = CardCode::ParseHand(playerCards);
    if (!cards)
        return;
    // Stops at the smaller of the two counts, so extra cards or extra pictures are left alone.
    for (int i = 0; i < holder->childCount() && i < static_cast<int>(cards->size()); ++i) {
        const CardCode& card = (*cards)[static_cast<std::size_t>(i)];
        auto* picture = holder->GetChild(i)->GetComponent<engine::Image>();
        // A suit or number below its lowest value wraps to a huge index and is caught by the
        // bounds check below, which logs it and leaves that picture as it was.
        const auto suit = static_cast<std::size_t>(card.suit - 1);
        const auto number = static_cast<std::size_t>(card.number - CardCode::kLowestNumber);
        if (!picture)
            continue;
        if (suit >= g->cardsDeck.size() || number >= g->cardsDeck[suit].cardsNumber.size()) {
            engine::Debug::LogWarning("Table: no picture for the card " +
                                      std::to_string(card.number) + "_" +
                                      std::to_string(card.suit));
            continue;
        }
        picture->sprite = g->cardsDeck[suit].cardsNumber[number];
    }
}

void Player::ShowState() {
    SetText(betStatusText, Localization::GetString(table_texts::kShow));
    // Players who folded or sit outside the hand get the status text, but their cards are not
    // turned up.
    if (isPlaying_ && !isFold_) {
        OpenHolder();
        ShowOpenCard(true);
    }
}

// Acts on a show alone; other bets leave the status text as it is.
void Player::BetStatus(bool isShow, bool) {
    if (isShow)
        ShowState();
}

void Player::ShowCard() {
    // Reopens a container that was closed while its cards were in play; it neither opens one for a
    // seat without cards nor changes pictures.
    if (engine::GameObject* holder = CardHolder(); holder && isShowinCard && !holder->activeSelf())
        holder->SetActive(true);
}

void Player::OnCardSeen(const std::string& name) {
    if (playerName_.empty() || playerName_ != name)
        return;
    SetText(betStatusText, Localization::GetString(table_texts::kCardSeen));
    // Everyone reads that this player has looked at his cards, but they are turned up only on his
    // own screen.
    if (name == MyInfo::username) {
        OpenHolder();
        ShowOpenCard(true);
        engine::Debug::Log(" ---------- ");
    }
}

void Player::OnPlayerFold(const std::string& name) {
    if (playerName_.empty() || playerName_ != name)
        return;
    isFold(true);
    StopTimer();
}

// Marks the seat as packed without a name check, so the caller has to pick the right seat; unlike
// OnPlayerFold it leaves the timer running.
void Player::playerPacked() {
    isFold(true);
}

void Player::OnSideShowWinnerHandle(const std::string& loser) {
    if (!playerName_.empty() && playerName_ == loser)
        isFold(true);
    // The timer stops at every seat that gets this call, not just the loser's.
    StopTimer();
}

// --- speech bubbles

void Player::showChat(const std::string& message) {
    if (!chatObject || !chatParent)
        return;
    // The newest line takes the place of the one shown.
    while (chatParent->childCount() > 0) {
        engine::GameObject* shown = chatParent->GetChild(0);
        // Taking the bubble out of its parent is what lowers childCount and lets the loop end;
        // destroying it alone need not do so at once.
        shown->SetParent(nullptr, false);
        engine::Destroy(shown);
    }
    PlayerChatitem* bubble = chatObject.Instantiate(chatParent.get());
    bubble->message(message);
    isShowinCard = false;
    bubble->gameObject()->SetActive(true);
    StartCoroutine(ChatLife(bubble->gameObject()));
}

// Removes a bubble after kChatSeconds. A newer message may have destroyed it during the wait, so
// the reference is checked again before use.
engine::Routine Player::ChatLife(engine::Ref<engine::GameObject> bubble) {
    co_await engine::WaitForSeconds{kChatSeconds};
    if (engine::GameObject* gone = bubble.get()) {
        gone->SetParent(nullptr, false);
        engine::Destroy(gone);
    }
}

} // namespace client
