#pragma once

#include "cards/ChipLedger.h"
#include "cards/DealingShoe.h"
#include "cards/TableClock.h"
#include "cards/TableSeats.h"
#include "rummy/RummyCommands.h"
#include "rummy/RummyEvents.h"
#include "rummy/RummySettings.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace server::games {

// One points-Rummy table as a state machine: two decks without printed jokers, a wild rank
// drawn from the deck, 13 cards each. Commands from people and bots go through Apply; time
// passes only through Advance (one counter tick per whole second); events are queued, addressed,
// and handed over by TakeEvents. Single-threaded: the caller serialises.
class RummyTable {
public:
    enum class Phase { Waiting, Playing, FinalDeclare, Submission, Result };
    using SeedSource = std::function<ShuffleSeed()>;

    explicit RummyTable(RummySettings settings, SeedSource seeds = {});

    Status Apply(const rummy::Command& command);
    void Advance(double seconds);
    std::vector<rummy::Event> TakeEvents();

    rummy::TableInfo Info() const;
    Phase phase() const { return phase_; }
    const RummySettings& settings() const { return settings_; }
    const ChipLedger& ledger() const { return ledger_; }
    Chips ChipsOf(const std::string& user) const { return ledger_.balance(user); }
    // Server-side only: the cards a player holds in the running game.
    const Hand& HandOf(const std::string& user) const;
    bool IsDealtIn(const std::string& user) const;
    std::string OnTurn() const;
    int wildRank() const { return wildRank_; }
    // The open pile, top card last.
    const Hand& pile() const { return pile_; }
    int handNumber() const { return handNumber_; }

private:
    struct Seat {
        std::string user;
        bool leaving = false;
    };
    struct Participant {
        std::string user;
        Hand hand;
        std::vector<Hand> groups;
        bool dropped = false;
        bool wrongDeclaration = false;
        bool submitted = false;
        bool hasPicked = false;
        bool pickedThisTurn = false;
        int missed = 0;
        int points = 0;
        bool out() const { return dropped || wrongDeclaration; }
    };

    Status Handle(const rummy::SitDown& c);
    Status Handle(const rummy::StandUp& c);
    Status Handle(const rummy::PickClosed& c);
    Status Handle(const rummy::PickOpen& c);
    Status Handle(const rummy::DiscardCard& c);
    Status Handle(const rummy::DeclareCard& c);
    Status Handle(const rummy::FinalDeclare& c);
    Status Handle(const rummy::SubmitCards& c);
    Status Handle(const rummy::DropGame& c);

    void Tick();
    void Emit(Audience to, rummy::EventBody body);
    int SeatOf(const std::string& user) const;
    Participant* Find(const std::string& user);
    const Participant* Find(const std::string& user) const;
    Participant* OnTurnPlayer(const std::string& user);
    std::vector<int> Eligible() const;
    int ActiveCount() const;
    int NextActive(int index) const;
    Result<std::vector<Hand>> ParseGroups(const std::vector<std::string>& texts,
                                          const Hand& hand) const;
    Status TakeFromHand(Participant& p, const std::string& code, Card& out);

    void BeginGame();
    void StartTurn(int index);
    void AutoPlay();
    void DropPlayer(int index);
    void EndDeclaration(std::vector<Hand> groups);
    void SubmitFor(Participant& p, std::vector<Hand> groups);
    void SendDeclareStatus();
    void Settle(int winner);
    void FinishGame();
    void EmitInfo();
    void ReleaseSeat(int seat);

    RummySettings settings_;
    SeedSource seeds_;
    ChipLedger ledger_;
    std::vector<Seat> seats_;
    std::vector<Participant> game_; // in turn order, from the seat after the dealer
    std::optional<DealingShoe> shoe_;
    Hand pile_;
    EventQueue<rummy::EventBody> events_;
    TableClock clock_;

    Phase phase_ = Phase::Waiting;
    int counter_ = 0;
    int dealerSeat_ = -1;
    int turn_ = -1;
    int declarer_ = -1;
    int wildRank_ = 0;
    int handNumber_ = 0;
};

} // namespace server::games
