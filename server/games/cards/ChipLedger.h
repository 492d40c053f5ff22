#pragma once

#include "cards/Result.h"
#include "server/storage/Chips.h"

#include <string>
#include <unordered_map>

namespace server::games {

// The server's one chips type, so that table chips, balances and the ledger agree.
using Chips = server::Chips;

// Every chip on a table: each player's table chips, the pot and the house fee. Chips only move
// by explicit transfers between these accounts; they enter with a buy-in and leave when a player
// goes, so total() == deposited() - withdrawn() at all times.
class ChipLedger {
public:
    static constexpr const char* kPot = "#pot";
    static constexpr const char* kHouse = "#house";

    // Chips brought to the table (buy-in, top-up).
    void Deposit(const std::string& player, Chips amount);
    // All of a player's table chips leave the table; returns how many.
    Chips WithdrawAll(const std::string& player);
    // Moves `amount` between two accounts; refused if the source holds less.
    Status Transfer(const std::string& from, const std::string& to, Chips amount);

    Chips balance(const std::string& account) const;
    Chips pot() const { return balance(kPot); }
    Chips house() const { return balance(kHouse); }
    Chips total() const;
    Chips deposited() const { return deposited_; }
    Chips withdrawn() const { return withdrawn_; }
    // True when no chip was created or destroyed.
    bool conserved() const { return total() == deposited_ - withdrawn_; }

private:
    std::unordered_map<std::string, Chips> accounts_;
    Chips deposited_ = 0;
    Chips withdrawn_ = 0;
};

} // namespace server::games
