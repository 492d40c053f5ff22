#pragma once

#include <cstdint>

namespace server {

// Chips wherever the server counts them: account balances, the ledger, club banks, table stakes.
// Signed, so that a difference or a refund is chips too; 64-bit, so that no sum of balances
// comes near an overflow.
using Chips = std::int64_t;

} // namespace server
