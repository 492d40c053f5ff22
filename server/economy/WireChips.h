#pragma once

#include "realtime/Expected.h"
#include "server/storage/Chips.h"

#include <string>

namespace server::economy {

// The most chips one amount from outside may carry unless the server is configured otherwise:
// ten billion chips, far below 2^53 hundredths, so that every such amount is exact as a double.
inline constexpr Chips kDefaultCeiling = Chips{10'000'000'000} * kHundredthsPerChip;

// An amount the wire sends as a double, in hundredths: rounded to the nearest hundredth (half
// away from zero), since most two-decimal amounts have no exact double. Refused with the text
// the player reads: NaN, infinities, negatives and amounts above `ceiling` (hundredths). Zero
// passes: whether it makes sense is the caller's to say.
realtime::Expected<Chips, std::string> ChipsFromWire(double amount,
                                                     Chips ceiling = kDefaultCeiling);

// Hundredths as the wire's double (12.34 for 1234), exact to two decimals within 2^53.
double ChipsToWire(Chips amount);

// "-12.05" for -1205: for messages and logs.
std::string ChipsText(Chips amount);

} // namespace server::economy
