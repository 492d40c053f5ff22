#pragma once

#include <cstdint>

namespace server {

// Chips wherever the server counts them: account balances, the ledger, club banks, table stakes.
// The unit is a hundredth of a chip (1234 is 12.34 chips), so that every amount is exact; the
// wire's doubles are converted at its edge (server/economy/WireChips.h). Signed, so that a
// difference or a refund is chips too; 64-bit, so that no sum of balances comes near an overflow.
using Chips = std::int64_t;

// Hundredths in one whole chip.
inline constexpr Chips kHundredthsPerChip = 100;

} // namespace server
