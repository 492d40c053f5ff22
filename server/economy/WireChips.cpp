/*
 * Converts between the wire's doubles and whole hundredths of a chip, checking the amounts that
 * come in, and writes hundredths as text.
 */
#include "server/economy/WireChips.h"

#include <cmath>
#include <cstdint>

namespace server::economy {

realtime::Expected<Chips, std::string> ChipsFromWire(double amount, Chips ceiling) {
    // NaN goes first: both < and > are false for it, so it would slip past the range checks below
    // into llround.
    if (std::isnan(amount)) {
        return realtime::MakeUnexpected(std::string("Amount is not a number"));
    }
    // Tested before rounding, so -0.001 is refused instead of becoming zero.
    if (amount < 0) {
        return realtime::MakeUnexpected(std::string("Amount must not be negative"));
    }
    const double hundredths = std::round(amount * static_cast<double>(kHundredthsPerChip));
    // Also catches infinity, and keeps llround within range.
    if (hundredths > static_cast<double>(ceiling)) {
        return realtime::MakeUnexpected("Amount is above the limit of " + ChipsText(ceiling) +
                                        " chips");
    }
    return static_cast<Chips>(std::llround(hundredths));
}

double ChipsToWire(Chips amount) {
    return static_cast<double>(amount) / static_cast<double>(kHundredthsPerChip);
}

std::string ChipsText(Chips amount) {
    const bool negative = amount < 0;
    // Unsigned, so that the lowest Chips has a magnitude too.
    const auto magnitude =
        negative ? 0 - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
    const auto hundredths = magnitude % kHundredthsPerChip;
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / kHundredthsPerChip);
    // Pads a single digit: 1205 splits into 12 and 5, which must read 12.05 and not 12.5.
    text += hundredths < 10 ? ".0" : ".";
    text += std::to_string(hundredths);
    return text;
}

} // namespace server::economy
