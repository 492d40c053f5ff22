#pragma once

#include "server/rooms/teenpatti/TableSetup.h"
#include "server/tables/RunningTable.h"

#include <cstdint>

namespace server::rooms::teenpatti {

// The limits a club table of each type plays with, in boots.
inline constexpr games::Chips kMaxChaalBoots = 128;
inline constexpr games::Chips kMaxPotBoots = 1024;
// The most a player may bring, in minimum buy-ins.
inline constexpr games::Chips kMaxBuyInTimes = 10;
// Each seat's time bank at a club table, spent when a turn runs out before the player packs.
inline constexpr int kTimeBankSeconds = 30;

// The Teen Patti rules of a club table as its maker set it (server/tables): seats, the least
// players a hand starts with, boot,
// minimum buy-in (at least the boot; the most is kMaxBuyInTimes as much), turn time, the fee
// as the percentage of each pot that goes to the club, the location restriction and the type:
// "NoLimit" without a chaal or pot limit, "Variation" with the dealer choosing the variation,
// the others with kMaxChaalBoots and kMaxPotBoots. Chips to whole chips (hundredths cut off, a
// boot at least 1); its bot seats (fewer than its seats), its creator, and its auto-extension as
// the seconds after which it closes. `tableId` names its stakes in the ledger.
TableSetup ClubTableSetup(const tables::ClubTable& table, std::int64_t tableId);

} // namespace server::rooms::teenpatti
