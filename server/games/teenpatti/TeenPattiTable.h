#pragma once

#include "cards/ChipLedger.h"
#include "cards/DealingShoe.h"
#include "cards/TableClock.h"
#include "cards/TableSeats.h"
#include "teenpatti/HandRanker.h"
#include "teenpatti/TeenPattiCommands.h"
#include "teenpatti/TeenPattiEvents.h"
#include "teenpatti/TeenPattiSettings.h"
#include "teenpatti/TimeBanks.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace server::games {

// One Teen Patti table as a state machine. Commands (people and bots alike) go through Apply;
// time passes only through Advance, one counter tick per whole second. Every change is queued as
// an addressed event; TakeEvents hands them over in order. Single-threaded: the caller serialises.
class TeenPattiTable {
public:
    enum class Phase { Waiting, ChoosingVariation, Betting, SideShow, Result };
    using SeedSource = std::function<ShuffleSeed()>;

    // Settings must be sound (TeenPattiSettings::Problem() empty). Seeds default to the CSPRNG.
    explicit TeenPattiTable(TeenPattiSettings settings, SeedSource seeds = {});

    Status Apply(const teenpatti::Command& command);
    void Advance(double seconds);
    std::vector<teenpatti::Event> TakeEvents();

    // Full table state, as sent to a user entering the room.
    teenpatti::TableInfo Info() const;
    Phase phase() const { return phase_; }
    const TeenPattiSettings& settings() const { return settings_; }
    const ChipLedger& ledger() const { return ledger_; }
    Chips ChipsOf(const std::string& user) const { return ledger_.balance(user); }
    // Server-side only: the cards a player holds in the running hand (empty if none).
    const Hand& HandOf(const std::string& user) const;
    // Whether the user was dealt into the running hand (decides NotDealt delivery).
    bool IsDealtIn(const std::string& user) const;
    // The player whose turn runs, or "" outside betting.
    std::string OnTurn() const;
    Chips stake() const { return stake_; }
    VariationType variation() const { return ranker_.variation(); }
    int handNumber() const { return handNumber_; }
    // The seconds left in a seated player's time bank, and whether the turn runs on one now.
    int TimeBankLeft(const std::string& user) const { return banks_.Left(user); }
    bool InTimeBank() const { return phase_ == Phase::Betting && banks_.running(); }

private:
    struct Seat {
        std::string user;
        bool sitOut = false;
    };
    struct Participant {
        std::string user;
        int seat = 0;
        Hand hand;
        bool seen = false;
        bool folded = false;
        int blindTurns = 0;
        Chips placed = 0;
    };
    struct Range {
        Chips min = 0;
        Chips max = 0;
        bool lowBalance = false;
    };

    Status Handle(const teenpatti::SitDown& c);
    Status Handle(const teenpatti::TopUp& c);
    Status Handle(const teenpatti::StandUp& c);
    Status Handle(const teenpatti::SitOut& c);
    Status Handle(const teenpatti::SitIn& c);
    Status Handle(const teenpatti::PlaceBet& c);
    Status Handle(const teenpatti::SeeCards& c);
    Status Handle(const teenpatti::AnswerSideShow& c);
    Status Handle(const teenpatti::SelectVariation& c);

    void Tick();
    void Emit(Audience to, teenpatti::EventBody body);
    int SeatOf(const std::string& user) const;
    Participant* Find(const std::string& user);
    const Participant* Find(const std::string& user) const;
    std::vector<int> Eligible() const;
    int ActiveCount() const;
    int NextActive(int index) const;
    int PreviousActive(int index) const;
    Range RangeFor(const Participant& p) const;
    bool CanShow(const Participant& p, const Range& r) const;
    bool CanSideShow(int index, const Range& r) const;

    void BeginHand();
    void SelectVariationAndDeal(VariationType type);
    void Deal();
    void StartTurn(int index);
    void SendTurnStatus();
    void PassTurnFrom(int index);
    void Fold(int index);
    void AfterFold(int index, bool wasOnTurn);
    void Showdown(const std::vector<int>& contenders);
    void Settle(std::vector<int> winners);
    void FinishHand();
    void EmitPot();
    void EmitInfo();
    void ReleaseSeat(int seat);

    TeenPattiSettings settings_;
    SeedSource seeds_;
    HandRanker ranker_;
    ChipLedger ledger_;
    std::vector<Seat> seats_;
    std::vector<Participant> hand_; // in turn order, from the seat after the dealer
    std::optional<DealingShoe> shoe_;
    EventQueue<teenpatti::EventBody> events_;
    TableClock clock_;
    TimeBanks banks_;

    Phase phase_ = Phase::Waiting;
    int counter_ = 0;
    int dealerSeat_ = -1;
    int turn_ = -1; // index into hand_
    int sideShowFrom_ = -1;
    int sideShowTo_ = -1;
    Chips stake_ = 0;     // what a blind player puts in at least
    Chips seenStake_ = 0; // what a seen player puts in at least: the last seen bet, or two stakes
    int handNumber_ = 0;
};

} // namespace server::games
