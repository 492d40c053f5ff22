#pragma once

#include "server/economy/Ledger.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server {
class World;
}

namespace server::rooms::rummy {

// One seat's change of chips over a settled game, in whole chips.
struct GameShare {
    std::int64_t member = 0; // an account, or a bot's negative number
    Chips net = 0;
};

// A Rummy room's chips in the ledger, as table stakes of the room's owner number. A player's
// buy-in moves from his own balance to his stake at once (the seat waits for it); a bot's chips
// are minted into its stake when it sits and burned when it leaves. What the table decides later
// (a game's result, a cash-out) is queued and written in order, each game in one transaction;
// a batch the database failed is tried again at the next Flush. The engine counts whole chips,
// the ledger hundredths. Logic strand only.
class RummyStakes {
public:
    RummyStakes(std::shared_ptr<economy::Ledger> ledger, std::int64_t owner);

    realtime::Expected<Chips, economy::LedgerError> Balance(std::int64_t account);
    std::optional<economy::LedgerError> BuyIn(std::int64_t account, Chips whole);
    // A buy-in the table then refused goes back at once.
    std::optional<economy::LedgerError> GiveBack(std::int64_t account, Chips whole);
    std::optional<economy::LedgerError> SeatBot(std::int64_t bot, Chips whole);

    // The stake leaves the table: to the player's balance, or burned for a bot.
    void CashOut(std::int64_t member, Chips whole);
    // Losers' chips to the winners; what no winner takes is the house's fee.
    void Settle(int game, const std::vector<GameShare>& shares);
    // Stakes a previous run of this room left go back (players) or are burned (bots).
    void ReturnLeftovers(World& world);
    void Flush(World& world);
    bool settled() const { return queued_.empty(); }

private:
    std::shared_ptr<economy::Ledger> ledger_;
    std::int64_t owner_;
    std::deque<std::vector<economy::Movement>> queued_;
};

} // namespace server::rooms::rummy
