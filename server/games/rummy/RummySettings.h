#pragma once

#include "cards/ChipLedger.h"

#include <string>

namespace server::games {

// The rules of one points-Rummy table.
struct RummySettings {
    int seats = 6;             // 2 to 6 players
    Chips bootAmount = 10;     // collected at the start; a loser pays his points times the boot
    int firstDropPoints = 20;  // dropping before the first pick
    int middleDropPoints = 40; // dropping after it
    int maxPoints = 80;        // cap on a loser's points
    int wrongDeclarationPoints = 80;
    Chips minBuyIn = 800; // a player needs maxPoints x boot to be dealt in
    Chips maxBuyIn = 100000;
    int houseFeePercent = 0; // of the winner's takings

    int turnSeconds = 20;    // pick and discard within it; at 0 the table plays for him
    int declareSeconds = 30; // for the declarer's groups, then for everybody else's
    int missedTurnsToDrop = 3;
    int startSeconds = 3;
    int resultSeconds = 5;

    // Why these settings cannot make a table, or empty when they can.
    std::string Problem() const;
    // The chips a player must hold to be dealt in: his largest possible loss.
    Chips StakeNeeded() const;
};

} // namespace server::games
