#pragma once

#include "teenpatti/HandRanker.h"
#include "teenpatti/TeenPattiCommands.h"
#include "teenpatti/TeenPattiEvents.h"

#include <random>
#include <string>
#include <vector>

namespace server::games {

// A Teen Patti player run by the server. It knows only what reaches it as events (its own cards,
// the public turn status), plays blind a few rounds, then sees and bets by the strength of its
// hand with some randomness, and answers side shows by strength. Its commands go to the table
// through the same Apply as a person's. Seeded, so a game with bots can be replayed.
class TeenPattiBot {
public:
    TeenPattiBot(std::string user, std::uint64_t seed,
                 RunOrder runOrder = RunOrder::AceKingQueenFirst,
                 VariationType variation = VariationType::None);

    const std::string& user() const { return user_; }
    // An event this player receives.
    void Observe(const teenpatti::Event& event);
    // What the bot sends now (possibly nothing).
    std::vector<teenpatti::Command> TakeCommands();

private:
    void OnTurn(const teenpatti::TurnStatus& ts);
    double Noise(double spread);
    double Strength() const;

    std::string user_;
    std::mt19937_64 random_;
    RunOrder runOrder_;
    VariationType tableVariation_;
    HandRanker ranker_;
    Hand hand_;
    bool seen_ = false;
    bool acted_ = false;
    int blindTurns_ = 0;
    int blindPlan_ = 0;
    std::vector<teenpatti::Command> out_;
};

} // namespace server::games
