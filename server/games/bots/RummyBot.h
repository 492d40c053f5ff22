#pragma once

#include "cards/Card.h"
#include "rummy/RummyCommands.h"
#include "rummy/RummyEvents.h"

#include <random>
#include <string>
#include <vector>

namespace server::games {

// A Rummy player run by the server. From the events that reach it (its own cards and picks,
// the public pile) it keeps the open card when that card joins a meld, discards its highest
// unmatched card, declares as soon as its hand is a valid declaration, and sometimes drops a
// hopeless hand at once. Commands go through the table's Apply like a person's. Seeded.
class RummyBot {
public:
    RummyBot(std::string user, std::uint64_t seed);

    const std::string& user() const { return user_; }
    void Observe(const rummy::Event& event);
    std::vector<rummy::Command> TakeCommands();

private:
    void StartTurn();
    void AfterPick(const std::string& code);

    std::string user_;
    std::mt19937_64 random_;
    Hand hand_;
    Hand pile_;
    int wildRank_ = 0;
    bool myTurn_ = false;
    bool firstTurn_ = true;
    bool declared_ = false;
    bool submitted_ = false;
    std::vector<rummy::Command> out_;
};

} // namespace server::games
