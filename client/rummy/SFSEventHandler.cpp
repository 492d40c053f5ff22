/*
 * Keeps the picture of the table in step with the server by handling the events SFSGame raises.
 * HandleInfo puts names on the seats, and the other handlers find a player's seat through SeatOf,
 * so a name not yet seated gets no seat effects. lastTurnPlayer is shared by the turn and declare
 * handlers, which use it to tell a new turn from a fresh count for the same player. A card move
 * starts its flight at once and finishes in a callback kFlightSeconds later, when the open pile
 * changes.
 */
#include "client/rummy/SFSEventHandler.h"

#include "client/rummy/BetPanel.h"
#include "client/rummy/GameMessage.h"
#include "client/rummy/PlayerSeat.h"
#include "client/rummy/RummyCommands.h"
#include "client/rummy/SFSGame.h"
#include "client/rummy/TableCards.h"
#include "client/services/Localization.h"
#include "client/session/MyInfo.h"
#include "client/ui/Delayed.h"
#include "client/ui/Interpolate.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Label.h"

#include <algorithm>

namespace client::rummy {

namespace {

// Child 0 stays. Counting down keeps the indexes still to visit valid while children are detached:
// with children 0, 1 and 2 it removes 2, then 1. A parent with no children starts at -1 and skips
// the loop. Detaching before Destroy takes the child out of childCount without relying on when the
// destruction happens.
void RemoveAfterFirst(engine::GameObject* parent) {
    if (!parent)
        return;
    for (int i = parent->childCount() - 1; i >= 1; --i) {
        engine::GameObject* child = parent->GetChild(i);
        child->SetParent(nullptr, false);
        engine::Destroy(child);
    }
}

} // namespace

// Each subscription is kept in subscriptions_ so that OnDisable can drop them together. The
// lambdas capture this, so they must not outlive the component's enabled time.
void SFSEventHandler::OnEnable() {
    subscriptions_.push_back(
        SFSGame::OnInfoLoaded.Subscribe([this](const LoadInfo& r) { HandleInfo(r); }));
    subscriptions_.push_back(
        SFSGame::OnDealerSelect.Subscribe([this](const LoadDealer& r) { HandleDealer(r); }));
    subscriptions_.push_back(SFSGame::OnCardLoaded.Subscribe(
        [this](const LoadCardDistribute& r) { HandleDistributeCard(r); }));
    subscriptions_.push_back(
        SFSGame::OnTurnLoaded.Subscribe([this](const LoadTurnStatus& r) { HandleTurnStatus(r); }));
    // Both kinds of pick share HandlePick; the flag says whether the card leaves the open pile or
    // the deck.
    subscriptions_.push_back(SFSGame::OnPickCardLoaded.Subscribe(
        [this](const LoadPickCard& r) { HandlePick(r.username, r.card, false); }));
    subscriptions_.push_back(SFSGame::OnPickOpenCardLoaded.Subscribe(
        [this](const LoadPickOpenCard& r) { HandlePick(r.username, r.card, true); }));
    subscriptions_.push_back(SFSGame::OnDiscardLoaded.Subscribe(
        [this](const LoadDiscard& r) { HandlePutDown(r.username, r.card); }));
    // A declare also lays a card face up on the open pile, so it takes the same path as a discard.
    subscriptions_.push_back(SFSGame::OnPlayerDeclare.Subscribe(
        [this](const LoadDeclareData& r) { HandlePutDown(r.username, r.card); }));
    subscriptions_.push_back(SFSGame::OnDeclareStatusLoaded.Subscribe(
        [this](const LoadDeclareStatus& r) { HandleDeclareStatus(r); }));
    subscriptions_.push_back(
        SFSGame::OnWinner.Subscribe([this](const LoadWinner& r) { HandleWinner(r); }));
    subscriptions_.push_back(
        SFSGame::OnDrop.Subscribe([this](const LoadDrop& r) { HandleDrop(r); }));
    subscriptions_.push_back(SFSGame::OnRestart.Subscribe([this] { HandleRestart(); }));
    // The panel is looked at only here, so one assigned after enabling gets no time-out message
    // until the next OnEnable.
    if (bettingPanel)
        subscriptions_.push_back(bettingPanel->OnDiscardedForMe.Subscribe(
            [this](const std::string&) { Message(Localization::GetString("rummy_time_out")); }));
    subscriptions_.push_back(SFSGame::OnActionRefused.Subscribe([this](const LoadActionRefused& r) {
        // The hand panel's own checks and the entry say theirs elsewhere.
        if (r.command != commands::kCheckDeclaration && r.command != commands::kFindRoom &&
            r.command != commands::kJoin)
            Message(Localization::ServerText(r.message));
    }));
}

void SFSEventHandler::OnDisable() {
    subscriptions_.clear();
}

PlayerSeat* SFSEventHandler::SeatOf(const std::string& name) const {
    // Free seats carry the name "", so without this test a search for an empty name, such as a
    // missing winner, would find a free seat.
    if (name.empty())
        return nullptr;
    for (const auto& seat : playerSeat)
        if (seat && seat->username() == name)
            return seat.get();
    return nullptr;
}

bool SFSEventHandler::isPlayerPresent(const std::string& name) const {
    return SeatOf(name) != nullptr;
}

void SFSEventHandler::Message(const std::string& text) {
    if (messagePopUp)
        messagePopUp->ShowMessage(text);
}

// The seat is activated last, once its name, chips and marks are set.
void SFSEventHandler::Fill(PlayerSeat& seat, const LoadInfo& info, std::size_t entry) {
    seat.username(info.username[entry]);
    Refresh(seat, info, entry);
    engine::Debug::Log("username : " + info.username[entry]);
    seat.gameObject()->SetActive(true);
}

// The entry must be a valid index into each array of the record; the decoder has already made
// their lengths equal.
void SFSEventHandler::Refresh(PlayerSeat& seat, const LoadInfo& info, std::size_t entry) {
    seat.dropped(info.dropped[entry]);
    seat.isPlaying = info.isplaying[entry];
    seat.amount(info.playeramount[entry]);
}

// Turns the server's seat order so that the local player comes first. With A, B, C, D and C as the
// local player, i is 2 and count is 4: C takes seat 0, D seat 1, A seat 2 and B seat 3.
void SFSEventHandler::HandleInfo(const LoadInfo& info) {
    const std::string& me = MyInfo::username;
    engine::Debug::Log("myinf username : " + me);
    const auto& names = info.username;
    const auto found = std::find(names.begin(), names.end(), me);
    // Without the local player there is no starting point for the rotation, so the seats stay as
    // they are.
    if (me.empty() || found == names.end())
        return;
    const std::size_t i = found - names.begin();
    const std::size_t count = names.size();
    // Gives null past the last seat or for an unset one, so players beyond the seats on screen are
    // skipped instead of read out of range.
    auto seatAt = [this](std::size_t k) -> PlayerSeat* {
        return k < playerSeat.size() ? playerSeat[k].get() : nullptr;
    };
    // Seats already shown keep their place and show the chips and marks the server has now.
    for (std::size_t n = 0; n < count; ++n)
        if (PlayerSeat* seat = SeatOf(names[n]))
            Refresh(*seat, info, n);
    if (!isPlayerPresent(me))
        if (PlayerSeat* seat = seatAt(0))
            Fill(*seat, info, i);
    const std::size_t offset = 1;
    // Players after the local one take the seats from 1 upwards. In the example D has n = 3, which
    // gives 1 + 3 - 2 - 1 = 1.
    for (std::size_t n = i + 1; n < count; ++n)
        if (!names[n].empty() && !isPlayerPresent(names[n]))
            if (PlayerSeat* seat = seatAt(offset + n - i - 1))
                Fill(*seat, info, n);
    // Players before the local one follow on from those after him: A has l = 0, which gives 1 + (4
    // - 1 - 2) + 0 = 2. Names already seated are skipped, since filling again would show them
    // twice.
    for (std::size_t l = 0; l < i; ++l)
        if (!names[l].empty() && !isPlayerPresent(names[l]))
            if (PlayerSeat* seat = seatAt(offset + (count - 1 - i) + l))
                Fill(*seat, info, l);
    // Frees the seats whose player is no longer in the list. The name is cleared too, so that
    // SeatOf stops finding the seat.
    for (const auto& seat : playerSeat)
        if (seat && std::find(names.begin(), names.end(), seat->username()) == names.end()) {
            seat->username("");
            seat->gameObject()->SetActive(false);
        }
}

void SFSEventHandler::HandleDealer(const LoadDealer& dealer) {
    if (PlayerSeat* seat = SeatOf(dealer.username); seat && seat->dealerIcon)
        seat->dealerIcon->SetActive(true);
}

void SFSEventHandler::HandleDistributeCard(const LoadCardDistribute& deal) {
    const std::string& me = MyInfo::username;
    // Stays "" when the deal does not list the local player, just as for a hidden hand. The hands
    // of others are not used here.
    std::string hand;
    const auto found = std::find(deal.username.begin(), deal.username.end(), me);
    if (found != deal.username.end())
        hand = deal.playerCard[found - deal.username.begin()];
    if (PlayerSeat* seat = SeatOf(me)) {
        seat->playerCard = hand;
        if (bettingPanel)
            bettingPanel->DistribteCard(hand);
    }
    // The joker and the open card are new children of their parents, and HandleRestart takes them
    // away again before another deal.
    if (jokerCardParent && jokerCardTemplate) {
        JokerCardItem* joker = jokerCardTemplate.Instantiate(jokerCardParent.get());
        joker->card(deal.jokerCard);
        joker->gameObject()->SetActive(true);
    }
    if (openCardParent && openCardTemplate) {
        DeckCard* open = openCardTemplate.Instantiate(openCardParent.get());
        open->card(deal.openCard);
        open->gameObject()->SetActive(true);
    }
}

void SFSEventHandler::NewTurn() {
    for (const auto& seat : playerSeat)
        if (seat)
            seat->DisableTurn();
    if (bettingPanel)
        bettingPanel->isDone = false;
}

void SFSEventHandler::HandleTurnStatus(const LoadTurnStatus& turn) {
    // Statuses repeat for the same player with a new counter. Only a change of player resets the
    // panel's flags; resetting on each one would forget a card already picked this turn.
    if (turn.username != lastTurnPlayer) {
        NewTurn();
        engine::Debug::Log("isPickedUp -------- setted");
        if (bettingPanel)
            bettingPanel->isPickedUp = false;
    }
    lastTurnPlayer = turn.username;
    if (PlayerSeat* seat = SeatOf(turn.username))
        seat->ShowTurn(turn.counter);
    // Runs on each status that names the local player, not just the first, and after the flags
    // have been reset for a new turn.
    if (turn.username == MyInfo::username && bettingPanel)
        bettingPanel->OnMyTurn();
}

void SFSEventHandler::Fly(engine::GameObject* from, engine::GameObject* to) {
    // Without the card or either end there is no flight, but the callers still carry out the rest
    // of the move.
    if (!flyingCard || !from || !to)
        return;
    flyingCard->SetActive(true);
    flyingCard->SetAsLastSibling();
    Interpolate::Position(flyingCard.get(), from->position(), to->position(), kFlightSeconds);
}

void SFSEventHandler::HandlePick(const std::string& username, const std::string& card,
                                 bool fromOpenPile) {
    PlayerSeat* seat = SeatOf(username);
    if (!seat)
        return;
    Fly(fromOpenPile ? openCardPosition.get() : deckPosition.get(), seat->gameObject());
    // The hand holds the card at once: the table may put it down again in the same moment (a
    // turn whose time ran out), before any flight lands.
    if (username == MyInfo::username && bettingPanel)
        bettingPanel->OnPickCard(card);
    // The callback holds a Ref instead of this, and tests it, because the table may be gone when
    // the half second is over.
    Delayed::Function(
        [self = engine::Ref<SFSEventHandler>(this), fromOpenPile] {
            if (!self)
                return;
            // Takes the last child as the top of the pile and leaves the first in place. Detaching
            // it first means a later callback counts only the cards that remain.
            if (fromOpenPile && self->openCardParent && self->openCardParent->childCount() > 1) {
                engine::GameObject* top =
                    self->openCardParent->GetChild(self->openCardParent->childCount() - 1);
                top->SetParent(nullptr, false);
                engine::Destroy(top);
            }
            if (self->flyingCard)
                self->flyingCard->SetActive(false);
        },
        kFlightSeconds);
}

void SFSEventHandler::HandlePutDown(const std::string& username, const std::string& card) {
    PlayerSeat* seat = SeatOf(username);
    if (!seat)
        return;
    Fly(seat->gameObject(), openCardPosition.get());
    // The card joins the pile only when the flight lands. Its code is captured by value, as the
    // record behind the reference need not last that long.
    Delayed::Function(
        [self = engine::Ref<SFSEventHandler>(this), card] {
            if (!self)
                return;
            if (self->flyingCard)
                self->flyingCard->SetActive(false);
            if (self->openCardParent && self->openCardTemplate) {
                DeckCard* open = self->openCardTemplate.Instantiate(self->openCardParent.get());
                open->card(card);
                open->gameObject()->SetActive(true);
            }
        },
        kFlightSeconds);
}

// Works like HandleTurnStatus, with the same lastTurnPlayer, but leaves isPickedUp alone. The
// prompt comes with a change of player, so repeated counts do not show it again.
void SFSEventHandler::HandleDeclareStatus(const LoadDeclareStatus& status) {
    if (status.username != lastTurnPlayer) {
        NewTurn();
        Message(Localization::GetString("rummy_submit_final"));
    }
    lastTurnPlayer = status.username;
    if (PlayerSeat* seat = SeatOf(status.username))
        seat->ShowTurn(status.counter);
}

void SFSEventHandler::HandleWinner(const LoadWinner& winner) {
    // Set before the seat is looked up, so a winner who has no seat here is still named.
    if (winnerText)
        winnerText->text =
            winner.winner.empty() ? "" : Localization::GetString("rummy_wins", {winner.winner});
    PlayerSeat* winnerSeat = SeatOf(winner.winner);
    if (!winnerSeat)
        return;
    winnerSeat->OnWinner();
    for (const auto& seat : playerSeat) {
        if (!seat || seat->username().empty())
            continue;
        const auto k =
            std::find(winner.loosePlayer.begin(), winner.loosePlayer.end(), seat->username());
        // A loser pays points times boot: 80 points at a boot of 50 make 4000. The cast comes
        // before the multiplication because the product of two 32-bit values can overflow: 50000
        // times 50000 is already past 2147483647. Seated players missing from the list pay
        // nothing.
        if (k != winner.loosePlayer.end())
            seat->CollectMoney(
                static_cast<std::int64_t>(winner.loosePlayerPoint[k - winner.loosePlayer.begin()]) *
                    winner.boot,
                winnerSeat->gameObject());
    }
}

void SFSEventHandler::HandleDrop(const LoadDrop& drop) {
    if (PlayerSeat* seat = SeatOf(drop.dropPlayer))
        seat->OnDrop();
}

void SFSEventHandler::HandleRestart() {
    for (const auto& seat : playerSeat)
        if (seat)
            seat->Restart();
    // Clears the cards that the deal and the discards added, keeping the first child of each
    // parent.
    RemoveAfterFirst(openCardParent.get());
    RemoveAfterFirst(jokerCardParent.get());
    if (winnerText)
        winnerText->text = "";
    Message(Localization::GetString("rummy_restarting"));
}

} // namespace client::rummy
