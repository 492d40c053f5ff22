// RummyTable: commands and seating, the clock, the deal, turns (pick, discard, drop), the
// declaration and the submissions, settlement and the restart.
#include "rummy/RummyTable.h"

#include "rummy/RummyArranger.h"
#include "rummy/RummyRules.h"

#include <algorithm>
#include <cassert>

namespace server::games {

using namespace rummy;

namespace {

std::vector<std::string> FormatGroups(const std::vector<Hand>& groups) {
    std::vector<std::string> texts;
    for (const Hand& g : groups)
        texts.push_back(FormatHand(g));
    return texts;
}

} // namespace

// The settings are checked by assert alone, which a build with NDEBUG leaves out, so the caller
// must pass settings for which Problem is empty. `seeds` may be empty; BeginGame then makes a
// fresh seed for each game.
RummyTable::RummyTable(RummySettings settings, SeedSource seeds)
    : settings_(std::move(settings)), seeds_(std::move(seeds)) {
    assert(settings_.Problem().empty() && "RummyTable needs sound settings");
    seats_.resize(size_t(settings_.seats));
    counter_ = settings_.startSeconds;
}

// Overload resolution picks the Handle for the request, so a new alternative in Command does not
// compile until it has one.
Status RummyTable::Apply(const Command& command) {
    return std::visit([this](const auto& c) { return Handle(c); }, command);
}

std::vector<Event> RummyTable::TakeEvents() {
    return events_.Take();
}

void RummyTable::Emit(Audience to, EventBody body) {
    events_.Emit(std::move(to), std::move(body));
}

// ---- Queries -----------------------------------------------------------------------------------

TableInfo RummyTable::Info() const {
    TableInfo info;
    for (const Seat& seat : seats_) {
        if (seat.user.empty())
            continue;
        // shoe_ holds a value from the deal until FinishGame, so it serves as the sign that game_
        // is current. A player who sat down during a game is listed as not playing.
        const Participant* p = shoe_ ? Find(seat.user) : nullptr;
        info.username.push_back(seat.user);
        info.amount.push_back(ledger_.balance(seat.user));
        info.isPlaying.push_back(p != nullptr);
        info.dropped.push_back(p != nullptr && p->out());
    }
    info.bootAmount = settings_.bootAmount;
    return info;
}

// The reference points into game_, which BeginGame and FinishGame clear, so a caller must not keep
// it across a game.
const Hand& RummyTable::HandOf(const std::string& user) const {
    static const Hand none;
    const Participant* p = shoe_ ? Find(user) : nullptr;
    return p ? p->hand : none;
}

bool RummyTable::IsDealtIn(const std::string& user) const {
    return shoe_.has_value() && Find(user) != nullptr;
}

std::string RummyTable::OnTurn() const {
    return phase_ == Phase::Playing ? game_[size_t(turn_)].user : std::string{};
}

int RummyTable::SeatOf(const std::string& user) const {
    return games::SeatOf(seats_, user);
}

RummyTable::Participant* RummyTable::Find(const std::string& user) {
    for (Participant& p : game_)
        if (p.user == user)
            return &p;
    return nullptr;
}

const RummyTable::Participant* RummyTable::Find(const std::string& user) const {
    // Find only reads, so taking const away here changes nothing in the table; the result is const
    // again.
    return const_cast<RummyTable*>(this)->Find(user);
}

RummyTable::Participant* RummyTable::OnTurnPlayer(const std::string& user) {
    // The phase is tested first because turn_ is -1 between games and must not be used as an
    // index. It also refuses turn commands while a declaration is awaited.
    if (phase_ != Phase::Playing || game_[size_t(turn_)].user != user)
        return nullptr;
    return &game_[size_t(turn_)];
}

std::vector<int> RummyTable::Eligible() const {
    std::vector<int> seats;
    for (size_t i = 0; i < seats_.size(); ++i)
        if (!seats_[i].user.empty() && !seats_[i].leaving &&
            ledger_.balance(seats_[i].user) >= settings_.StakeNeeded())
            seats.push_back(int(i));
    return seats;
}

int RummyTable::ActiveCount() const {
    return int(std::count_if(game_.begin(), game_.end(), [](const auto& p) { return !p.out(); }));
}

// The search wraps round and tries `index` itself last: with four players and player 0 out, the
// next after 3 is 1. If nobody is active it returns `index`.
int RummyTable::NextActive(int index) const {
    const int n = int(game_.size());
    for (int k = 1; k <= n; ++k)
        if (!game_[size_t((index + k) % n)].out())
            return (index + k) % n;
    return index;
}

// ---- Seating -----------------------------------------------------------------------------------

Status RummyTable::Handle(const SitDown& c) {
    if (c.user.empty() || c.user[0] == '#')
        return Status::Fail("invalid user name");
    if (SeatOf(c.user) >= 0)
        return Status::Fail("you already have a seat at this table");
    // A free seat is one without a user, so looking for the empty name finds the first of them.
    // That is also why an empty name is refused above.
    const int seat = SeatOf("");
    if (seat < 0)
        return Status::Fail("the table is full");
    if (c.buyIn < settings_.minBuyIn || c.buyIn > settings_.maxBuyIn)
        return Status::Fail("the buy-in must be between " + std::to_string(settings_.minBuyIn) +
                            " and " + std::to_string(settings_.maxBuyIn));
    ledger_.Deposit(c.user, c.buyIn);
    // Sitting down during a game is allowed: he is not in game_, so he waits for the next deal.
    seats_[size_t(seat)] = Seat{c.user, false};
    EmitInfo();
    return Status::Ok();
}

Status RummyTable::Handle(const StandUp& c) {
    const int seat = SeatOf(c.user);
    if (seat < 0)
        return Status::Fail("you are not seated at this table");
    Participant* p = shoe_ ? Find(c.user) : nullptr;
    // Nobody can owe anything here: he was not dealt in, or Settle has already moved the chips.
    // The seat and its chips can go at once.
    if (!p || phase_ == Phase::Result) {
        ReleaseSeat(seat);
        EmitInfo();
        return Status::Ok();
    }
    // His chips stay until the game is settled, since he may owe points.
    seats_[size_t(seat)].leaving = true;
    // Outside Playing only the leaving mark is set, and the declaration or submission runs on with
    // him in it. FinishGame frees the seat.
    if (phase_ == Phase::Playing && !p->out())
        DropPlayer(int(p - game_.data()));
    return Status::Ok();
}

void RummyTable::ReleaseSeat(int seat) {
    Emit(Audience::Host(), VacateSeat(seats_, seat, ledger_));
}

void RummyTable::EmitInfo() {
    Emit(Audience::Everyone(), Info());
}

// ---- Clock -------------------------------------------------------------------------------------

void RummyTable::Advance(double seconds) {
    clock_.Advance(seconds, [this] { Tick(); });
}

void RummyTable::Tick() {
    // counter_ is the one countdown shared by all phases, so code that enters a phase or starts a
    // turn must set it anew.
    switch (phase_) {
    case Phase::Waiting:
        if (CountDownToStart(counter_, settings_.startSeconds, Eligible().size() >= 2))
            BeginGame();
        return;
    case Phase::Playing:
        counter_ = std::max(counter_ - 1, 0);
        Emit(Audience::Everyone(), TurnStatus{game_[size_t(turn_)].user, counter_});
        if (counter_ == 0)
            AutoPlay();
        return;
    case Phase::FinalDeclare:
        counter_ = std::max(counter_ - 1, 0);
        SendDeclareStatus();
        if (counter_ == 0) {
            Participant& p = game_[size_t(declarer_)];
            // The arranger's groups pass the same check as groups the declarer sends, so a hand
            // without a valid arrangement ends as a wrong declaration.
            EndDeclaration(RummyArranger::Best(p.hand, wildRank_).groups);
        }
        return;
    case Phase::Submission:
        counter_ = std::max(counter_ - 1, 0);
        SendDeclareStatus();
        if (counter_ > 0)
            return;
        for (size_t i = 0; i < game_.size(); ++i) {
            Participant& p = game_[i];
            // SubmitFor is called directly rather than through the SubmitCards handler, which
            // would settle the game itself at the last submission; Settle must run only once,
            // below.
            if (int(i) != declarer_ && !p.out() && !p.submitted)
                SubmitFor(p, RummyArranger::Best(p.hand, wildRank_).groups);
        }
        Settle(declarer_);
        return;
    case Phase::Result:
        // With resultSeconds at 0 the counter falls to -1, hence the test for zero or less.
        if (--counter_ <= 0)
            FinishGame();
        return;
    }
}

// ---- Deal --------------------------------------------------------------------------------------

void RummyTable::BeginGame() {
    const std::vector<int> eligible = Eligible();
    if (eligible.size() < 2)
        return;
    ++handNumber_;
    // The deal moves to the next eligible seat above the last dealer's. With seats 0, 2 and 5
    // eligible, dealer 2 is followed by 5, and 5 by 0.
    auto next = std::upper_bound(eligible.begin(), eligible.end(), dealerSeat_);
    dealerSeat_ = next == eligible.end() ? eligible.front() : *next;
    game_.clear();
    // Players enter game_ in turn order, starting after the dealer and ending with him, so index 0
    // plays first. Indices in game_ are not seat numbers, and they stay fixed until FinishGame
    // because players who go out are only marked.
    for (int k = 1; k <= settings_.seats; ++k) {
        const int seat = (dealerSeat_ + k) % settings_.seats;
        if (std::find(eligible.begin(), eligible.end(), seat) == eligible.end())
            continue;
        Participant p;
        p.user = seats_[size_t(seat)].user;
        game_.push_back(std::move(p));
    }
    Emit(Audience::Everyone(), SelectDealer{seats_[size_t(dealerSeat_)].user});
    CollectBoot boot{{}, settings_.bootAmount};
    for (const Participant& p : game_) {
        // Each eligible player can pay, since StakeNeeded is at least one boot. The pot now holds
        // one boot per player, which Settle pays out in full.
        ledger_.Transfer(p.user, ChipLedger::kPot, settings_.bootAmount);
        boot.username.push_back(p.user);
    }
    Emit(Audience::Everyone(), boot);

    shoe_.emplace(StartingDeck(GameDeck::Rummy), seeds_ ? seeds_() : ShuffleSeed::Fresh());
    // The seed's commitment goes out before any card does, and Settle reveals the seed, so players
    // can check that the shuffle was not changed during the game.
    Emit(Audience::Everyone(), HandStarted{handNumber_, shoe_->seed().Commitment()});
    // The draws are not checked, so the deck must hold 13 cards per player and two more: 80 for a
    // table of six.
    for (int round = 0; round < 13; ++round)
        for (Participant& p : game_)
            p.hand.push_back(*shoe_->Draw());
    // This card only names the wild rank. It joins neither a hand nor the open pile, so it stays
    // out of play until the next deal.
    const Card joker = *shoe_->Draw();
    wildRank_ = joker.number;
    pile_ = {*shoe_->Draw()};

    // Hand strings match the user names by index. Each dealt player gets a copy with only his own
    // string filled in, and onlookers get the one with none.
    PlayerCard blank{boot.username, std::vector<std::string>(game_.size()), joker.Code(),
                     pile_.back().Code()};
    for (size_t i = 0; i < game_.size(); ++i) {
        PlayerCard own = blank;
        own.playerCard[i] = FormatHand(game_[i].hand);
        Emit(Audience::Only(game_[i].user), std::move(own));
    }
    Emit(Audience::NotDealt(), std::move(blank));
    // Set before StartTurn, which leaves the phase alone; the turn commands are refused in any
    // other phase.
    phase_ = Phase::Playing;
    EmitInfo();
    StartTurn(0);
}

// ---- Turns -------------------------------------------------------------------------------------

void RummyTable::StartTurn(int index) {
    turn_ = index;
    counter_ = settings_.turnSeconds;
    clock_.Restart();
    // Cleared when a player's turn starts, not when it ends, so each turn allows exactly one pick.
    // hasPicked stays set for the whole game and decides the price of a drop.
    game_[size_t(index)].pickedThisTurn = false;
    Emit(Audience::Everyone(), TurnStatus{game_[size_t(index)].user, counter_});
}

Status RummyTable::Handle(const PickClosed& c) {
    Participant* p = OnTurnPlayer(c.user);
    if (!p)
        return Status::Fail("it is not your turn");
    if (p->pickedThisTurn)
        return Status::Fail("you have already picked a card");
    if (shoe_->remaining() == 0 && pile_.size() > 1) {
        // The closed deck ran out: the open pile but its top card is shuffled into a new one.
        Hand rest(pile_.begin(), pile_.end() - 1);
        // The top card stays behind so that the next pick from the open pile is still the last
        // discard.
        pile_.erase(pile_.begin(), pile_.end() - 1);
        shoe_->Refill(std::move(rest));
    }
    auto card = shoe_->Draw();
    if (!card)
        return Status::Fail("no cards are left to pick");
    // The picked card goes to the end of the hand, where AutoPlay looks for it.
    p->hand.push_back(*card);
    p->hasPicked = p->pickedThisTurn = true;
    Emit(Audience::Only(c.user), PickCard{card->Code(), c.user});
    // The others learn that he picked, but not which card.
    Emit(Audience::Except(c.user), PickCard{"", c.user});
    return Status::Ok();
}

Status RummyTable::Handle(const PickOpen& c) {
    Participant* p = OnTurnPlayer(c.user);
    if (!p)
        return Status::Fail("it is not your turn");
    if (p->pickedThisTurn)
        return Status::Fail("you have already picked a card");
    if (pile_.empty())
        return Status::Fail("the open pile is empty");
    const Card card = pile_.back();
    pile_.pop_back();
    p->hand.push_back(card);
    p->hasPicked = p->pickedThisTurn = true;
    Emit(Audience::Everyone(), PickOpenCard{c.user, card.Code()});
    return Status::Ok();
}

Status RummyTable::TakeFromHand(Participant& p, const std::string& code, Card& out) {
    // Requiring a pick first keeps the hand at 13 cards between turns: 13, then 14 after the pick,
    // then 13 again.
    if (!p.pickedThisTurn)
        return Status::Fail("pick a card first");
    auto card = Card::Parse(code);
    if (!card)
        return Status::Fail(card.error());
    // Only the first match is removed, so a second copy of the same card stays in the hand. On any
    // failure the hand is unchanged.
    auto it = std::find(p.hand.begin(), p.hand.end(), *card);
    if (it == p.hand.end())
        return Status::Fail("you do not hold " + code);
    p.hand.erase(it);
    out = *card;
    return Status::Ok();
}

Status RummyTable::Handle(const DiscardCard& c) {
    Participant* p = OnTurnPlayer(c.user);
    if (!p)
        return Status::Fail("it is not your turn");
    Card card;
    if (Status taken = TakeFromHand(*p, c.card, card); !taken)
        return taken;
    // A discard by the player himself ends his row of missed turns. AutoPlay uses this handler too
    // and puts its count back afterwards.
    p->missed = 0;
    pile_.push_back(card);
    Emit(Audience::Everyone(), Discard{c.user, card.Code()});
    StartTurn(NextActive(turn_));
    return Status::Ok();
}

Status RummyTable::Handle(const DropGame& c) {
    Participant* p = OnTurnPlayer(c.user);
    if (!p)
        return Status::Fail("you can drop only on your turn");
    DropPlayer(turn_);
    return Status::Ok();
}

void RummyTable::AutoPlay() {
    Participant& p = game_[size_t(turn_)];
    // With the limit at 3, the table plays two missed turns in a row for him and drops him at the
    // third. A turn in which he picked but did not discard counts as missed too.
    if (++p.missed >= settings_.missedTurnsToDrop) {
        DropPlayer(turn_);
        return;
    }
    // Kept aside because the discard below resets the count to 0; without it an absent player
    // would never reach the limit.
    const int missed = p.missed;
    // The pick fails only when the closed deck is empty and the open pile has no cards to spare.
    // He then has no card to give back, so he is dropped.
    if (!p.pickedThisTurn && !Handle(PickClosed{p.user})) {
        DropPlayer(turn_);
        return;
    }
    // The table keeps his hand as it was: the card just picked goes back out.
    Handle(DiscardCard{p.user, p.hand.back().Code()});
    p.missed = missed;
}

void RummyTable::DropPlayer(int index) {
    Participant& p = game_[size_t(index)];
    p.dropped = true;
    // The points are fixed now and Settle charges them later; the cap on a loser's points is not
    // applied to them.
    p.points = p.hasPicked ? settings_.middleDropPoints : settings_.firstDropPoints;
    Emit(Audience::Everyone(), Drop{p.user});
    // The last active player wins at once, without a declaration. Settle ends the play, so no new
    // turn may start after it.
    if (ActiveCount() == 1) {
        const int winner = NextActive(index);
        Emit(Audience::Everyone(), DirectWinner{game_[size_t(winner)].user});
        Settle(winner);
        return;
    }
    // A player who stands up out of turn is dropped without disturbing the turn in progress.
    if (phase_ == Phase::Playing && index == turn_)
        StartTurn(NextActive(index));
}

// ---- Declaration -------------------------------------------------------------------------------

Status RummyTable::Handle(const DeclareCard& c) {
    Participant* p = OnTurnPlayer(c.user);
    if (!p)
        return Status::Fail("it is not your turn");
    Card card;
    if (Status taken = TakeFromHand(*p, c.card, card); !taken)
        return taken;
    pile_.push_back(card);
    Emit(Audience::Everyone(), Declare{c.user, card.Code()});
    // Leaving Playing freezes the turns: nobody can pick, discard or drop until the groups are
    // judged. The declarer is down to 13 cards, which his groups must match.
    phase_ = Phase::FinalDeclare;
    declarer_ = turn_;
    counter_ = settings_.declareSeconds;
    clock_.Restart();
    SendDeclareStatus();
    return Status::Ok();
}

Result<std::vector<Hand>> RummyTable::ParseGroups(const std::vector<std::string>& texts,
                                                  const Hand& hand) const {
    std::vector<Hand> groups;
    for (const std::string& text : texts) {
        auto group = ParseHand(text);
        if (!group)
            return Result<std::vector<Hand>>::Fail(group.error());
        // Empty groups are skipped, since Classify would call them invalid and spoil a good
        // declaration.
        if (!group->empty())
            groups.push_back(*group);
    }
    // The comparison counts copies, so a card can be neither left out, nor used twice, nor
    // invented.
    if (!RummyRules::SameCards(groups, hand))
        return Result<std::vector<Hand>>::Fail("the groups must hold exactly your 13 cards");
    return groups;
}

Status RummyTable::Handle(const FinalDeclare& c) {
    if (phase_ != Phase::FinalDeclare || game_[size_t(declarer_)].user != c.user)
        return Status::Fail("no declaration of yours is awaited");
    // Groups that cannot be read or do not match the hand are only refused, and he may send others
    // until time runs out. Groups that match the hand but break the rules are final and cost him
    // points.
    auto groups = ParseGroups(c.cards, game_[size_t(declarer_)].hand);
    if (!groups)
        return Status::Fail(groups.error());
    EndDeclaration(std::move(groups).value());
    return Status::Ok();
}

void RummyTable::EndDeclaration(std::vector<Hand> groups) {
    Participant& p = game_[size_t(declarer_)];
    p.groups = std::move(groups);
    if (RummyRules::IsValidDeclaration(p.groups, wildRank_)) {
        p.points = 0;
        // Counts him as done, so the wait for submissions is for the other active players only.
        p.submitted = true;
        phase_ = Phase::Submission;
        counter_ = settings_.declareSeconds;
        clock_.Restart();
        if (ActiveCount() == 1)
            Settle(declarer_);
        else
            SendDeclareStatus();
        return;
    }
    // A wrong declaration costs its points; the others play on.
    p.wrongDeclaration = true;
    p.points = settings_.wrongDeclarationPoints;
    phase_ = Phase::Playing;
    // Remembered because declarer_ is cleared before the search for the next player, which starts
    // from his place.
    const int declarer = declarer_;
    declarer_ = -1;
    Emit(Audience::Everyone(), Drop{p.user});
    if (ActiveCount() == 1) {
        const int winner = NextActive(declarer);
        Emit(Audience::Everyone(), DirectWinner{game_[size_t(winner)].user});
        Settle(winner);
        return;
    }
    StartTurn(NextActive(declarer));
}

Status RummyTable::Handle(const SubmitCards& c) {
    Participant* p = phase_ == Phase::Submission ? Find(c.user) : nullptr;
    if (!p || p->out() || p->submitted)
        return Status::Fail("no groups of yours are awaited");
    auto groups = ParseGroups(c.cards, p->hand);
    if (!groups)
        return Status::Fail(groups.error());
    SubmitFor(*p, std::move(groups).value());
    // The game settles as soon as the last awaited player has submitted, without waiting for the
    // countdown.
    const bool all = std::all_of(game_.begin(), game_.end(),
                                 [](const Participant& q) { return q.out() || q.submitted; });
    if (all)
        Settle(declarer_);
    return Status::Ok();
}

void RummyTable::SubmitFor(Participant& p, std::vector<Hand> groups) {
    p.groups = std::move(groups);
    p.submitted = true;
    // The cap is applied here because GroupPoints does not know it: 95 points count as 80 with the
    // default settings.
    p.points = std::min(RummyRules::GroupPoints(p.groups, wildRank_), settings_.maxPoints);
}

void RummyTable::SendDeclareStatus() {
    if (phase_ == Phase::FinalDeclare) {
        Emit(Audience::Everyone(), DeclareStatus{game_[size_t(declarer_)].user, counter_});
        return;
    }
    // One event goes out for each player still to submit, all with the same counter.
    for (const Participant& p : game_)
        if (!p.out() && !p.submitted)
            Emit(Audience::Everyone(), DeclareStatus{p.user, counter_});
}

// ---- Settlement --------------------------------------------------------------------------------

// Each loser owes points x boot: his boot in the pot pays first (any rest of it comes back),
// then his table chips, never more than he has. The winner takes his own boot back.
void RummyTable::Settle(int winner) {
    // Each loser's points must be set by now: from a drop, a wrong declaration or a submission.
    phase_ = Phase::Result;
    counter_ = settings_.resultSeconds;
    clock_.Restart();
    const Participant& w = game_[size_t(winner)];
    const Chips boot = settings_.bootAmount;

    Emit(Audience::Everyone(),
         SeedRevealed{handNumber_, shoe_->seed().Hex(), shoe_->seed().Commitment()});
    Scoreboard board;
    Winner result{w.user, {}, boot, {}};
    Chips takings = 0;
    for (size_t i = 0; i < game_.size(); ++i) {
        const Participant& p = game_[i];
        const bool won = int(i) == winner;
        // A player who went out before grouping his cards is shown with his whole hand as one
        // group.
        board.playerData.push_back(
            {p.user, won ? 0 : p.points, p.dropped, won, p.wrongDeclaration,
             FormatGroups(p.groups.empty() ? std::vector<Hand>{p.hand} : p.groups)});
        if (won)
            continue;
        // With a boot of 10, a loser at 25 points owes 250: 10 from the pot and 240 from his
        // chips. At 0 points he owes nothing and gets his boot back.
        const Chips owed = Chips(p.points) * boot;
        const Chips fromPot = std::min(boot, owed);
        ledger_.Transfer(ChipLedger::kPot, w.user, fromPot);
        ledger_.Transfer(ChipLedger::kPot, p.user, boot - fromPot);
        const Chips fromChips = std::min(owed - fromPot, ledger_.balance(p.user));
        ledger_.Transfer(p.user, w.user, fromChips);
        takings += fromPot + fromChips;
        result.loosePlayer.push_back(p.user);
        result.loosePoints.push_back(p.points);
    }
    ledger_.Transfer(ChipLedger::kPot, w.user, boot);
    // The fee is taken from what the losers paid, not from the winner's own boot, and is rounded
    // down: 5 percent of 250 is 12.
    ledger_.Transfer(w.user, ChipLedger::kHouse, takings * settings_.houseFeePercent / 100);
    Emit(Audience::Everyone(), std::move(board));
    Emit(Audience::Everyone(), std::move(result));
}

void RummyTable::FinishGame() {
    Emit(Audience::Everyone(), Restart{});
    // The game is cleared before the final Info event, so that it shows nobody as playing.
    game_.clear();
    shoe_.reset();
    pile_.clear();
    turn_ = declarer_ = -1;
    wildRank_ = 0;
    phase_ = Phase::Waiting;
    counter_ = settings_.startSeconds;
    // Seats are freed only now, when no debts are open. Players who can no longer cover the stake
    // lose their seats along with those who asked to leave.
    for (size_t i = 0; i < seats_.size(); ++i)
        if (!seats_[i].user.empty() &&
            (seats_[i].leaving || ledger_.balance(seats_[i].user) < settings_.StakeNeeded()))
            ReleaseSeat(int(i));
    EmitInfo();
}

} // namespace server::games
