#pragma once

#include "server/economy/Ledger.h"

#include <cstdint>
#include <optional>
#include <string>

namespace server::rooms {

// The chips of a seat at a game room's table, as movements of the ledger. A person's stake comes
// from a place of his own and goes back there. A server-run player's (a negative member number,
// which no account id is) is minted when it sits and burned when it leaves: the house backs the
// bots, and the audit holds whatever they win or lose (docs/economy.md).
inline bool IsBotMember(std::int64_t member) {
    return member < 0;
}

// A bot's buy-in: `hundredths` minted into its stake.
inline economy::Movement BotBuyIn(const economy::Place& stake, Chips hundredths, std::string reason,
                                  economy::HandRef table) {
    return {std::nullopt, stake, hundredths, std::move(reason), table};
}

// The stake leaving the table: to `home` for a person (`reason`), burned for a bot
// (`botReason`).
inline economy::Movement StakeLeaves(const economy::Place& stake, const economy::Place& home,
                                     Chips hundredths, const std::string& reason,
                                     const std::string& botReason, economy::HandRef table) {
    const bool bot = IsBotMember(stake.member);
    return {stake, bot ? std::nullopt : std::optional<economy::Place>(home), hundredths,
            bot ? botReason : reason, table};
}

} // namespace server::rooms
