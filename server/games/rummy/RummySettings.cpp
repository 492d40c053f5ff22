/*
 * Checks the rules of a table and works out the chips a player needs to be dealt in. Problem
 * reports the first check that fails and holds the minimum buy-in against StakeNeeded, which the
 * table also uses to choose whom to deal in.
 */
#include "rummy/RummySettings.h"

#include <algorithm>

namespace server::games {

// The default boot of 10 and cap of 80 points give 800.
Chips RummySettings::StakeNeeded() const {
    return bootAmount * std::max({maxPoints, wrongDeclarationPoints, 1});
}

std::string RummySettings::Problem() const {
    if (seats < 2 || seats > 6)
        return "a Rummy table has 2 to 6 seats";
    if (bootAmount <= 0)
        return "the boot must be positive";
    if (firstDropPoints < 0 || middleDropPoints < 0 || maxPoints <= 0 || wrongDeclarationPoints < 0)
        return "points must not be negative";
    if (minBuyIn < StakeNeeded() || maxBuyIn < minBuyIn)
        return "the buy-in must cover the largest loss";
    if (houseFeePercent < 0 || houseFeePercent > 100)
        return "the house fee is a percentage";
    if (turnSeconds < 1 || declareSeconds < 1 || missedTurnsToDrop < 1 || startSeconds < 0 ||
        resultSeconds < 0)
        return "timers must be positive";
    return {};
}

} // namespace server::games
