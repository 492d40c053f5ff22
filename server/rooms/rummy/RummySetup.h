#pragma once

#include "rummy/RummySettings.h"
#include "server/rooms/SeatGrace.h"

#include <cstdint>
#include <string>

namespace server::rooms::rummy {

// What a Rummy room plays and how it fills: the table's rules, what a player brings to it from
// his own balance, how many seats bots keep filled, and the number its stakes are kept under.
struct RummySetup {
    games::RummySettings settings;
    // Taken from the player's balance when he sits, or all of it when he has less (but at least
    // the table's least buy-in).
    Chips buyIn = 2000;
    // Seats bots may take (as many bots sit, while seats are free); a player who comes to a
    // full table takes a bot's seat. 0: no bots.
    int botSeats = 0;
    // The room's number: its chips are the ledger's table stakes of owner -number, so that they
    // never meet a club table's (positive ids). Bots' stakes have negative members.
    std::int64_t number = 1;
    // How long a player whose connection went keeps his seat (table seconds); 0: not at all.
    double awaySeconds = SeatGrace::kDefaultSeconds;

    std::int64_t StakeOwner() const { return -number; }
};

} // namespace server::rooms::rummy
