// TeenPattiTable: commands and seating, the clock, the deal, turns and bets, side show, showdown
// and settlement, then the restart.
#include "teenpatti/TeenPattiTable.h"

#include <algorithm>
#include <cassert>

namespace server::games {

using namespace teenpatti;

namespace {

std::string Between(Chips min, Chips max) {
    return std::to_string(min) + " and " + std::to_string(max);
}

} // namespace

// The ranker and the banks are built from settings_, so settings_ must stay declared before them
// in the class. The assert checks only in debug builds. seats_ gets its final size here, so a seat
// number stays a valid index for the life of the table.
TeenPattiTable::TeenPattiTable(TeenPattiSettings settings, SeedSource seeds)
    : settings_(std::move(settings)), seeds_(std::move(seeds)),
      ranker_(settings_.variation, settings_.runOrder), banks_(settings_.timeBankSeconds) {
    assert(settings_.Problem().empty() && "TeenPattiTable needs sound settings");
    seats_.resize(static_cast<size_t>(settings_.seats));
    counter_ = settings_.startSeconds;
}

// The command's type picks the Handle overload at compile time, so a new command type does not
// build until some overload accepts it.
Status TeenPattiTable::Apply(const Command& command) {
    return std::visit([this](const auto& c) { return Handle(c); }, command);
}

std::vector<Event> TeenPattiTable::TakeEvents() {
    return events_.Take();
}

void TeenPattiTable::Emit(Audience to, EventBody body) {
    events_.Emit(std::move(to), std::move(body));
}

// ---- Queries -----------------------------------------------------------------------------------

TableInfo TeenPattiTable::Info() const {
    TableInfo info;
    // The per-user lists run parallel, one entry per seat, with an empty name and 0 chips for a
    // free seat. A player counts as dealt only once shoe_ exists: while the variation is being
    // chosen hand_ is already filled, but nobody is playing yet.
    for (const Seat& seat : seats_) {
        const Participant* p = seat.user.empty() ? nullptr : Find(seat.user);
        bool dealt = shoe_.has_value() && p != nullptr;
        info.users.push_back(seat.user);
        info.amounts.push_back(seat.user.empty() ? 0 : ledger_.balance(seat.user));
        info.playing.push_back(dealt);
        info.sitOut.push_back(seat.sitOut);
        info.folded.push_back(dealt && p->folded);
    }
    info.bootAmount = settings_.bootAmount;
    info.noOfBlind = settings_.noOfBlind;
    info.maxChaal = settings_.maxChaal;
    info.maxPot = settings_.maxPot;
    info.minBuyIn = settings_.minBuyIn;
    info.maxBuyIn = settings_.maxBuyIn;
    info.isGameStarted = shoe_.has_value();
    info.totalPlayer = settings_.seats;
    return info;
}

// Returns a reference into hand_, so it must not be kept past FinishHand, which clears the list.
// The static empty hand gives callers something to refer to when the user has no cards.
const Hand& TeenPattiTable::HandOf(const std::string& user) const {
    static const Hand none;
    const Participant* p = Find(user);
    return p && shoe_ ? p->hand : none;
}

// Folding or leaving does not remove a participant, so this stays true for such players until
// FinishHand drops the shoe.
bool TeenPattiTable::IsDealtIn(const std::string& user) const {
    return shoe_.has_value() && Find(user) != nullptr;
}

std::string TeenPattiTable::OnTurn() const {
    return phase_ == Phase::Betting && turn_ >= 0 ? hand_[size_t(turn_)].user : std::string{};
}

int TeenPattiTable::SeatOf(const std::string& user) const {
    return games::SeatOf(seats_, user);
}

TeenPattiTable::Participant* TeenPattiTable::Find(const std::string& user) {
    for (Participant& p : hand_)
        if (p.user == user)
            return &p;
    return nullptr;
}

const TeenPattiTable::Participant* TeenPattiTable::Find(const std::string& user) const {
    return const_cast<TeenPattiTable*>(this)->Find(user);
}

// Seat numbers come out in ascending order, which BeginHand relies on for its binary search for
// the next dealer.
std::vector<int> TeenPattiTable::Eligible() const {
    std::vector<int> seats;
    for (size_t i = 0; i < seats_.size(); ++i)
        if (!seats_[i].user.empty() && !seats_[i].sitOut &&
            ledger_.balance(seats_[i].user) >= settings_.bootAmount)
            seats.push_back(int(i));
    return seats;
}

int TeenPattiTable::ActiveCount() const {
    return int(std::count_if(hand_.begin(), hand_.end(), [](const auto& p) { return !p.folded; }));
}

// Walks forward round the table and reaches index itself last, so a lone survivor is found from
// any start. With four players, index 2 and player 3 folded, it tries 3, then returns 0.
int TeenPattiTable::NextActive(int index) const {
    const int n = int(hand_.size());
    for (int k = 1; k <= n; ++k)
        if (!hand_[size_t((index + k) % n)].folded)
            return (index + k) % n;
    return index;
}

// Adding n before the remainder keeps the value from going negative: with four players, one step
// back from 0 is (0 - 1 + 4) % 4 = 3.
int TeenPattiTable::PreviousActive(int index) const {
    const int n = int(hand_.size());
    for (int k = 1; k <= n; ++k)
        if (!hand_[size_t((index - k + n) % n)].folded)
            return (index - k + n) % n;
    return index;
}

// A blind player bets one to two stakes, a seen player from the last seen bet (two stakes) up to
// four stakes; maxChaal caps the stake, and the room left under the pot limit caps both.
TeenPattiTable::Range TeenPattiTable::RangeFor(const Participant& p) const {
    // With stake_ 10, seenStake_ 20 and no cap, a blind player may bet 10 to 20 and a seen one 20
    // to 40. A maxChaal of 15 narrows that to 10 to 15 and 20 to 30. The max() in the next steps
    // keeps the range from turning upside down when the cap falls below the minimum.
    Chips blindMax = 2 * stake_;
    if (settings_.maxChaal > 0)
        blindMax = std::min(blindMax, settings_.maxChaal);
    Range r;
    r.min = p.seen ? seenStake_ : stake_;
    r.max = std::max(r.min, p.seen ? 2 * blindMax : blindMax);
    if (settings_.maxPot > 0) {
        // No bet takes the pot past its limit: the one that fills it brings the show.
        const Chips room = settings_.maxPot - ledger_.pot();
        // Both ends shrink to the room left. With a limit of 1000, a pot of 970 and a minimum of
        // 40, the only bet is 30, which fills the pot exactly.
        r.min = std::min(r.min, room);
        r.max = std::min(r.max, room);
    }
    const Chips chips = ledger_.balance(p.user);
    // Judged against the minimum after the pot limit has lowered it, so a short player can still
    // make a small closing bet. When the flag is set, the range still shows the bet he cannot
    // afford.
    r.lowBalance = chips < r.min;
    if (!r.lowBalance)
        r.max = std::min(r.max, chips);
    return r;
}

bool TeenPattiTable::CanShow(const Participant&, const Range& r) const {
    return !r.lowBalance && ActiveCount() == 2;
}

// A side show needs a bet that leaves the pot under its limit.
bool TeenPattiTable::CanSideShow(int index, const Range& r) const {
    // The player asked is the nearest one still in before the asker, the same one PlaceBet picks,
    // so both must use PreviousActive.
    return !r.lowBalance && ActiveCount() >= 3 && hand_[size_t(index)].seen &&
           hand_[size_t(PreviousActive(index))].seen &&
           (settings_.maxPot == 0 || ledger_.pot() + r.min < settings_.maxPot);
}

// ---- Seating -----------------------------------------------------------------------------------

Status TeenPattiTable::Handle(const SitDown& c) {
    // An empty user marks a free seat, so nobody may sit down under an empty name.
    if (c.user.empty() || c.user[0] == '#')
        return Status::Fail("invalid user name");
    if (c.seat < 0 || c.seat >= settings_.seats)
        return Status::Fail("there is no seat " + std::to_string(c.seat) + " at this table");
    if (SeatOf(c.user) >= 0)
        return Status::Fail("you already have a seat at this table");
    if (!seats_[size_t(c.seat)].user.empty())
        return Status::Fail("this seat is taken");
    if (c.buyIn < settings_.minBuyIn || c.buyIn > settings_.maxBuyIn)
        return Status::Fail("the buy-in must be between " +
                            Between(settings_.minBuyIn, settings_.maxBuyIn));
    // The phase is not checked: someone who sits down during a hand joins seats_ but not hand_,
    // and waits for the next BeginHand.
    ledger_.Deposit(c.user, c.buyIn);
    seats_[size_t(c.seat)] = Seat{c.user, false};
    banks_.Open(c.user);
    EmitInfo();
    return Status::Ok();
}

Status TeenPattiTable::Handle(const TopUp& c) {
    if (SeatOf(c.user) < 0)
        return Status::Fail("you are not seated at this table");
    if (c.amount <= 0)
        return Status::Fail("a top-up must be positive");
    // The limit applies to the resulting balance, not to the top-up alone: with a maximum of 1000
    // and 700 chips, 300 is accepted and 301 refused.
    if (ledger_.balance(c.user) + c.amount > settings_.maxBuyIn)
        return Status::Fail("a top-up may bring your chips to at most " +
                            std::to_string(settings_.maxBuyIn));
    ledger_.Deposit(c.user, c.amount);
    Emit(Audience::Everyone(), UpdatedAmount{{c.user}, {ledger_.balance(c.user)}});
    return Status::Ok();
}

Status TeenPattiTable::Handle(const StandUp& c) {
    const int seat = SeatOf(c.user);
    if (seat < 0)
        return Status::Fail("you are not seated at this table");
    Participant* p = Find(c.user);
    // Only a live hand has to be folded first. While the variation is being chosen nothing has
    // been paid, and Deal drops whoever has gone; in the result phase the pot is already paid out.
    const bool playing = p && !p->folded && (phase_ == Phase::Betting || phase_ == Phase::SideShow);
    if (!playing) {
        ReleaseSeat(seat);
        EmitInfo();
        return Status::Ok();
    }
    const int index = int(p - hand_.data());
    // Noted before the fold, because AfterFold moves the turn on only if the leaver held it.
    const bool onTurn = phase_ == Phase::Betting && index == turn_;
    Emit(Audience::Everyone(), BetPlaced{c.user, 0, true, false, false});
    Fold(index);
    ReleaseSeat(seat);
    EmitInfo();
    // Runs last, since it may settle the hand: by then the seat is released, so the balances
    // Settle lists by seat no longer include the leaver.
    AfterFold(index, onTurn);
    return Status::Ok();
}

Status TeenPattiTable::Handle(const SitOut& c) {
    const int seat = SeatOf(c.user);
    if (seat < 0)
        return Status::Fail("you are not seated at this table");
    // Only the flag changes: cards already dealt are played out, and the flag takes effect at the
    // next Eligible or Deal check.
    seats_[size_t(seat)].sitOut = true;
    EmitInfo();
    return Status::Ok();
}

Status TeenPattiTable::Handle(const SitIn& c) {
    const int seat = SeatOf(c.user);
    if (seat < 0)
        return Status::Fail("you are not seated at this table");
    seats_[size_t(seat)].sitOut = false;
    EmitInfo();
    return Status::Ok();
}

void TeenPattiTable::ReleaseSeat(int seat) {
    // The bank is closed while the seat still names its user, before VacateSeat is called.
    banks_.Close(seats_[size_t(seat)].user);
    Emit(Audience::Host(), VacateSeat(seats_, seat, ledger_));
}

void TeenPattiTable::EmitInfo() {
    Emit(Audience::Everyone(), Info());
}

// ---- Clock -------------------------------------------------------------------------------------

void TeenPattiTable::Advance(double seconds) {
    clock_.Advance(seconds, [this] { Tick(); });
}

// One second of table time. counter_ is shared by the phases, so each change of phase has to load
// its own length before the next tick.
void TeenPattiTable::Tick() {
    switch (phase_) {
    case Phase::Waiting:
        if (CountDownToStart(counter_, settings_.startSeconds,
                             Eligible().size() >= size_t(settings_.minPlayers)))
            BeginHand();
        return;
    case Phase::ChoosingVariation:
        if (--counter_ <= 0)
            SelectVariationAndDeal(settings_.variation);
        else
            Emit(Audience::Everyone(), VariationStatus{hand_.back().user, counter_});
        return;
    case Phase::Betting: {
        // With 20 seconds a turn and 10 in the bank, the 20th tick brings the counter to 0 and
        // TakeOver reloads it with 10. From then on Spent writes each remaining second back to the
        // bank, and the 30th tick packs the player, because a bank takes over only once a turn.
        counter_ = std::max(counter_ - 1, 0);
        const std::string& user = hand_[size_t(turn_)].user;
        banks_.Spent(user, counter_);
        // The turn's own time ran out: his time bank, while it lasts, holds off the pack.
        if (counter_ == 0)
            banks_.TakeOver(user, counter_);
        SendTurnStatus();
        if (counter_ > 0)
            return;
        // The turn and its time bank ran out: the player packs.
        const int index = turn_;
        Emit(Audience::Everyone(), BetPlaced{hand_[size_t(index)].user, 0, true, false, false});
        Fold(index);
        AfterFold(index, true);
        return;
    }
    case Phase::SideShow:
        // No answer in time counts as a refusal and takes the same path as a player's own, so the
        // turn passes on from the asker.
        if (--counter_ <= 0)
            Handle(AnswerSideShow{hand_[size_t(sideShowTo_)].user, false});
        return;
    case Phase::Result:
        if (--counter_ <= 0)
            FinishHand();
        return;
    }
}

// ---- Hand start and deal -----------------------------------------------------------------------

void TeenPattiTable::BeginHand() {
    const std::vector<int> eligible = Eligible();
    if (eligible.size() < size_t(settings_.minPlayers))
        return;
    // The number is used up even if Deal later calls the hand off for lack of players.
    ++handNumber_;
    // The deal moves to the next higher eligible seat and wraps to the lowest. With seats 0, 2 and
    // 5 eligible, dealer 2 is followed by 5, and 5 by 0. The initial -1 picks the lowest seat.
    auto next = std::upper_bound(eligible.begin(), eligible.end(), dealerSeat_);
    dealerSeat_ = next == eligible.end() ? eligible.front() : *next;
    // Turn order runs from the seat after the dealer; the dealer acts last.
    hand_.clear();
    // At k equal to the seat count the loop comes back to the dealer, so he is hand_.back(), which
    // the variation choice relies on. With six seats, dealer 2 and seats 0, 2 and 5 eligible, the
    // order is 5, 0, 2.
    for (int k = 1; k <= settings_.seats; ++k) {
        const int seat = (dealerSeat_ + k) % settings_.seats;
        if (std::find(eligible.begin(), eligible.end(), seat) == eligible.end())
            continue;
        Participant p;
        p.user = seats_[size_t(seat)].user;
        p.seat = seat;
        hand_.push_back(std::move(p));
    }
    Emit(Audience::Everyone(), Dealer{seats_[size_t(dealerSeat_)].user});
    if (settings_.dealerChoosesVariation) {
        phase_ = Phase::ChoosingVariation;
        counter_ = settings_.variationSeconds;
        clock_.Restart();
        Emit(Audience::Everyone(), VariationStatus{hand_.back().user, counter_});
        return;
    }
    SelectVariationAndDeal(settings_.variation);
}

Status TeenPattiTable::Handle(const SelectVariation& c) {
    // The phase is tested first because hand_ is empty while the table waits, and back() on an
    // empty vector is undefined.
    if (phase_ != Phase::ChoosingVariation || hand_.back().user != c.user)
        return Status::Fail("you are not choosing the variation");
    auto type = PlayableVariation(c.type);
    if (!type)
        return Status::Fail(type.error());
    SelectVariationAndDeal(*type);
    return Status::Ok();
}

void TeenPattiTable::SelectVariationAndDeal(VariationType type) {
    // The ranker is rebuilt for each hand, so one dealer's choice does not carry over to the next.
    // The announcement is skipped only at a table with a fixed variation of None.
    ranker_ = HandRanker(type, settings_.runOrder);
    if (settings_.dealerChoosesVariation || type != VariationType::None)
        Emit(Audience::Everyone(), SelectedVariation{std::string(VariationName(type))});
    Deal();
}

void TeenPattiTable::Deal() {
    // Players who left or went short while the variation was chosen are not dealt in.
    std::erase_if(hand_, [this](const Participant& p) {
        const int seat = SeatOf(p.user);
        return seat < 0 || seats_[size_t(seat)].sitOut ||
               ledger_.balance(p.user) < settings_.bootAmount;
    });
    // Two players are enough here, even if minPlayers asks for more to start. No boot has been
    // taken yet, so calling the hand off needs no refunds.
    if (hand_.size() < 2) {
        hand_.clear();
        phase_ = Phase::Waiting;
        counter_ = settings_.startSeconds;
        Emit(Audience::Everyone(), Restart{});
        EmitInfo();
        return;
    }
    BootCollected boot{{}, settings_.bootAmount};
    for (Participant& p : hand_) {
        // The filter above has left only players who can pay the boot.
        ledger_.Transfer(p.user, ChipLedger::kPot, settings_.bootAmount);
        p.placed = settings_.bootAmount;
        boot.users.push_back(p.user);
    }
    Emit(Audience::Everyone(), boot);
    EmitPot();

    // A supplied seed source is used if there is one, otherwise a fresh seed. The commitment goes
    // out before any cards, and Settle later reveals the seed beside the same commitment.
    shoe_.emplace(StartingDeck(GameDeck::TeenPatti), seeds_ ? seeds_() : ShuffleSeed::Fresh());
    Emit(Audience::Everyone(), HandStarted{handNumber_, shoe_->seed().Commitment()});
    for (int round = 0; round < 3; ++round)
        for (Participant& p : hand_)
            p.hand.push_back(*shoe_->Draw());

    // Each player gets the full list of names with only his own hand filled in; users who are not
    // dealt in get the list with every hand blank.
    PlayerCards blank{boot.users, std::vector<std::string>(hand_.size())};
    for (size_t i = 0; i < hand_.size(); ++i) {
        PlayerCards own = blank;
        own.hands[i] = FormatHand(hand_[i].hand);
        Emit(Audience::Only(hand_[i].user), std::move(own));
    }
    Emit(Audience::NotDealt(), std::move(blank));

    stake_ = settings_.bootAmount;
    seenStake_ = 2 * stake_;
    phase_ = Phase::Betting;
    EmitInfo();
    // Index 0 is the first remaining player after the dealer.
    StartTurn(0);
}

// ---- Turns and bets ----------------------------------------------------------------------------

void TeenPattiTable::StartTurn(int index) {
    turn_ = index;
    counter_ = settings_.turnSeconds;
    // Puts the turn back on its own time. Without this a bank used in the previous turn would
    // still count as running, and this player's bank could not take over.
    banks_.TurnStarted();
    clock_.Restart();
    Participant& p = hand_[size_t(index)];
    // With noOfBlind 3 a player may bet blind three times, and his fourth turn opens his cards.
    // This comes before the status so that the range sent is already that of a seen player. A
    // setting of 0 means no limit.
    if (!p.seen && settings_.noOfBlind > 0 && p.blindTurns >= settings_.noOfBlind) {
        p.seen = true;
        Emit(Audience::Everyone(), CardSeen{p.user});
    }
    SendTurnStatus();
}

void TeenPattiTable::SendTurnStatus() {
    const Participant& p = hand_[size_t(turn_)];
    const Range r = RangeFor(p);
    Emit(Audience::Everyone(), TurnStatus{p.user, r.min, r.max, !p.seen, r.lowBalance, counter_,
                                          CanShow(p, r), CanSideShow(turn_, r), banks_.running()});
}

void TeenPattiTable::PassTurnFrom(int index) {
    StartTurn(NextActive(index));
}

Status TeenPattiTable::Handle(const SeeCards& c) {
    Participant* p = Find(c.user);
    if (!p || p->folded || (phase_ != Phase::Betting && phase_ != Phase::SideShow))
        return Status::Fail("you hold no cards in this hand");
    // Asking again succeeds without a second event.
    if (p->seen)
        return Status::Ok();
    p->seen = true;
    Emit(Audience::Everyone(), CardSeen{c.user});
    // Seeing changes the stake of the player on turn, or what his neighbour may ask.
    if (phase_ == Phase::Betting)
        SendTurnStatus();
    return Status::Ok();
}

Status TeenPattiTable::Handle(const PlaceBet& c) {
    // The phase must be tested before turn_ is used: Settle sets turn_ to -1, which is no valid
    // index.
    if (phase_ != Phase::Betting || hand_[size_t(turn_)].user != c.user)
        return Status::Fail("it is not your turn");
    Participant& p = hand_[size_t(turn_)];
    if (c.pack) {
        Emit(Audience::Everyone(), BetPlaced{c.user, 0, true, false, false});
        const int index = turn_;
        Fold(index);
        AfterFold(index, true);
        return Status::Ok();
    }
    if (c.show && c.sideShow)
        return Status::Fail("ask for either a show or a side show");
    // The range is worked out again from the current pot and balance, so the stake is checked
    // against the table's state, not against what the client was last told.
    const Range r = RangeFor(p);
    if (r.lowBalance)
        return Status::Fail("not enough chips: you can only pack");
    if (c.stake < r.min || c.stake > r.max)
        return Status::Fail("the stake must be between " + Between(r.min, r.max));
    // The bet that fills the pot to its limit shows every hand, whatever it asked for.
    const bool fillsPot = settings_.maxPot > 0 && ledger_.pot() + c.stake >= settings_.maxPot;
    if (c.show && !fillsPot && !CanShow(p, r))
        return Status::Fail("a show needs exactly two players left");
    if (c.sideShow && !fillsPot && !CanSideShow(turn_, r))
        return Status::Fail("a side show needs three players left and both of you seen");

    ledger_.Transfer(p.user, ChipLedger::kPot, c.stake);
    p.placed += c.stake;
    // An odd seen bet rounds the blind stake up; the next seen player still matches it exactly.
    if (p.seen) {
        // A seen bet of 25 leaves seenStake_ at 25 and stake_ at 13, so the next seen player owes
        // at least 25 and a blind one at least 13.
        seenStake_ = c.stake;
        stake_ = (c.stake + 1) / 2;
    } else {
        // A blind bet of 15 makes the seen minimum 30. Only blind bets count towards noOfBlind.
        stake_ = c.stake;
        seenStake_ = 2 * c.stake;
        ++p.blindTurns;
    }
    Emit(Audience::Everyone(), BetPlaced{c.user, c.stake, false, c.show, c.sideShow});
    EmitPot();

    std::vector<int> active;
    for (size_t i = 0; i < hand_.size(); ++i)
        if (!hand_[i].folded)
            active.push_back(int(i));
    // The full pot is tested before the side show, so a side show request whose stake fills the
    // pot ends in a showdown of everyone still in, however many they are.
    if (c.show || fillsPot) {
        Showdown(active);
    } else if (c.sideShow) {
        // turn_ stays on the asker while the answer is pending; the phase keeps further bets out.
        sideShowFrom_ = turn_;
        sideShowTo_ = PreviousActive(turn_);
        phase_ = Phase::SideShow;
        counter_ = settings_.sideShowSeconds;
        clock_.Restart();
        Emit(Audience::Everyone(), SideShowAsked{p.user, hand_[size_t(sideShowTo_)].user});
    } else {
        PassTurnFrom(turn_);
    }
    return Status::Ok();
}

void TeenPattiTable::EmitPot() {
    PotAmount pot;
    for (const Participant& p : hand_) {
        pot.users.push_back(p.user);
        pot.amounts.push_back(ledger_.balance(p.user));
    }
    pot.pot = ledger_.pot();
    Emit(Audience::Everyone(), std::move(pot));
}

void TeenPattiTable::Fold(int index) {
    // The participant is only marked, not erased, because turn_, the side show fields and the
    // winners are indexes into hand_. His chips stay in the pot. The caller must then settle the
    // hand or move play on.
    hand_[size_t(index)].folded = true;
    Emit(Audience::Everyone(), PlayerFolded{hand_[size_t(index)].user});
}

void TeenPattiTable::AfterFold(int index, bool wasOnTurn) {
    // Tested before anything else, so the last player in wins at once, even during a side show.
    // NextActive finds him from the folded index.
    if (ActiveCount() == 1) {
        Settle({NextActive(index)});
        return;
    }
    if (phase_ == Phase::SideShow && (index == sideShowFrom_ || index == sideShowTo_)) {
        // One side of a pending side show left: it lapses and play goes on after the asker.
        const int from = sideShowFrom_;
        sideShowFrom_ = sideShowTo_ = -1;
        phase_ = Phase::Betting;
        PassTurnFrom(from);
        return;
    }
    // If a bystander leaves during a side show, neither branch applies and the pair's wait goes
    // on. During betting the status is sent again, since fewer players can change who may ask for
    // a show or a side show.
    if (wasOnTurn)
        PassTurnFrom(index);
    else if (phase_ == Phase::Betting)
        SendTurnStatus();
}

// ---- Side show, showdown, settlement -----------------------------------------------------------

Status TeenPattiTable::Handle(const AnswerSideShow& c) {
    if (phase_ != Phase::SideShow || hand_[size_t(sideShowTo_)].user != c.user)
        return Status::Fail("no side show is waiting for your answer");
    const int from = sideShowFrom_;
    const int to = sideShowTo_;
    // Cleared together with the phase before play moves on; the local copies carry the pair
    // through the rest.
    sideShowFrom_ = sideShowTo_ = -1;
    phase_ = Phase::Betting;
    if (!c.accepted) {
        Emit(Audience::Everyone(), SideShowRejected{c.user});
        PassTurnFrom(from);
        return Status::Ok();
    }
    // The asker must beat the asked hand; a tie goes against him.
    const bool askerWins = ranker_.Compare(hand_[size_t(from)].hand, hand_[size_t(to)].hand) > 0;
    const int winner = askerWins ? from : to;
    const int loser = askerWins ? to : from;
    Emit(Audience::Everyone(),
         SideShowWinner{hand_[size_t(winner)].user, hand_[size_t(loser)].user});
    Fold(loser);
    // Others may have left while the side show waited: the winner can be the last one in.
    if (ActiveCount() == 1)
        Settle({winner});
    else
        PassTurnFrom(from);
    return Status::Ok();
}

void TeenPattiTable::Showdown(const std::vector<int>& contenders) {
    HandsShown shown;
    HandValue best;
    // The first pass finds the best value and the second collects everyone who equals it, so tied
    // hands share the pot.
    for (int i : contenders) {
        shown.users.push_back(hand_[size_t(i)].user);
        shown.hands.push_back(FormatHand(hand_[size_t(i)].hand));
        best = std::max(best, ranker_.Value(hand_[size_t(i)].hand));
    }
    Emit(Audience::Everyone(), std::move(shown));
    std::vector<int> winners;
    for (int i : contenders)
        if (ranker_.Value(hand_[size_t(i)].hand) == best)
            winners.push_back(i);
    Settle(winners);
}

// Pays the pot to the winners in turn order from the dealer; the odd chips go to the first.
void TeenPattiTable::Settle(std::vector<int> winners) {
    assert(!winners.empty() && "a hand is settled with at least one winner");
    // Indexes follow turn order, so after sorting the first winner is the one nearest after the
    // dealer.
    std::sort(winners.begin(), winners.end());
    phase_ = Phase::Result;
    turn_ = -1;
    counter_ = settings_.resultSeconds;
    clock_.Restart();

    // The fee rounds down and the rest is paid in full, so the pot ends at zero. A pot of 305 at 5
    // percent gives a fee of 15 and a prize of 290; three winners get 96 each, and the first also
    // takes the 2 left over.
    const Chips pot = ledger_.pot();
    const Chips fee = pot * settings_.houseFeePercent / 100;
    ledger_.Transfer(ChipLedger::kPot, ChipLedger::kHouse, fee);
    const Chips prize = pot - fee;
    const Chips share = prize / Chips(winners.size());
    const Chips odd = prize % Chips(winners.size());
    for (size_t k = 0; k < winners.size(); ++k) {
        const std::string& user = hand_[size_t(winners[k])].user;
        const Chips amount = share + (k == 0 ? odd : 0);
        ledger_.Transfer(ChipLedger::kPot, user, amount);
        Emit(Audience::Everyone(), Winner{user, amount});
    }

    UpdatedAmount amounts;
    // Goes by seats, not by hand_, so seated players who were not dealt in are listed too.
    for (const Seat& seat : seats_) {
        if (seat.user.empty())
            continue;
        amounts.users.push_back(seat.user);
        amounts.amounts.push_back(ledger_.balance(seat.user));
    }
    Emit(Audience::Everyone(), std::move(amounts));
    // Needs the shoe, which is why it is kept through the result phase and reset only in
    // FinishHand.
    Emit(Audience::Everyone(),
         SeedRevealed{handNumber_, shoe_->seed().Hex(), shoe_->seed().Commitment()});

    // Covers everyone dealt in, including those who folded or left. It carries folded cards, so it
    // goes to the host alone.
    HandSummary summary{handNumber_, {}};
    for (size_t i = 0; i < hand_.size(); ++i) {
        const Participant& p = hand_[i];
        const bool won = std::find(winners.begin(), winners.end(), int(i)) != winners.end();
        summary.players.push_back({p.user, p.folded, FormatHand(p.hand), p.seen, p.placed, won});
    }
    Emit(Audience::Host(), std::move(summary));
}

void TeenPattiTable::FinishHand() {
    Emit(Audience::Everyone(), Restart{});
    // hand_ and shoe_ go together: queries take a present shoe to mean that hand_ holds a dealt
    // hand.
    hand_.clear();
    shoe_.reset();
    stake_ = 0;
    seenStake_ = 0;
    phase_ = Phase::Waiting;
    counter_ = settings_.startSeconds;
    RemoveUser removed;
    for (size_t i = 0; i < seats_.size(); ++i) {
        // Whoever cannot pay the next boot loses his seat, even if he is sitting out. The name is
        // noted before ReleaseSeat gives the seat up.
        if (seats_[i].user.empty() || ledger_.balance(seats_[i].user) >= settings_.bootAmount)
            continue;
        removed.users.push_back(seats_[i].user);
        ReleaseSeat(int(i));
    }
    if (!removed.users.empty())
        Emit(Audience::Everyone(), std::move(removed));
    EmitInfo();
}

} // namespace server::games
