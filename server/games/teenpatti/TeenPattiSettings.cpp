/*
 * Checks one table's settings rule by rule and returns the message of the first broken rule, or an
 * empty string when all hold.
 */
#include "teenpatti/TeenPattiSettings.h"

#include <string>

namespace server::games {

std::string TeenPattiSettings::Problem() const {
    // Must precede the pot check, which divides by seats: with 6 seats and a boot of 10, a limit
    // of 60 gives 59 / 6 = 9 and is refused, while 61 gives 10 and passes.
    if (seats < 4 || seats > 6)
        return "a Teen Patti table has 4 to 6 seats";
    if (minPlayers < 2 || minPlayers > seats)
        return "a hand needs 2 players or more, and no more than the seats";
    if (bootAmount <= 0)
        return "the boot must be positive";
    if (noOfBlind < 0 || maxChaal < 0 || maxPot < 0)
        return "limits are 0 (none) or positive";
    // Boots alone must leave room for betting below the pot limit, even at a full table.
    if (maxPot != 0 && bootAmount > (maxPot - 1) / seats)
        return "the pot limit must be above the boots of a full table (" +
               std::to_string(bootAmount * seats) + ")";
    if (maxChaal != 0 && maxChaal < bootAmount)
        return "the maximum chaal cannot be below the boot";
    // The boot is positive by now, so both bounds are too; equal bounds pass and fix the buy-in.
    if (minBuyIn < bootAmount || maxBuyIn < minBuyIn)
        return "the buy-in range must start at the boot or above";
    if (!IsImplemented(variation))
        return "variation " + std::string(VariationName(variation)) + " is not available";
    if (houseFeePercent < 0 || houseFeePercent > 100)
        return "the house fee is a percentage";
    // Start, result and time bank may be 0.
    if (turnSeconds < 1 || sideShowSeconds < 1 || variationSeconds < 1 || startSeconds < 0 ||
        resultSeconds < 0 || timeBankSeconds < 0)
        return "timers must be positive";
    return {};
}

} // namespace server::games
