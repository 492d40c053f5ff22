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

namespace server::rooms::teenpatti {

// One player's part in a settled hand, in whole chips.
struct HandShare {
    std::int64_t account = 0;
    Chips placed = 0;
    Chips won = 0;
};

// A Teen Patti table's chips in the ledger. A buy-in moves chips from the member's club chips to
// his stake on this table at once (the seat waits for it); what the table decides later (a
// hand's result, a cash-out) is queued and written in order, each hand in one transaction, so a
// database that fails a batch gets it again on the next Flush and no later batch overtakes it.
// The engine counts whole chips, the ledger hundredths. Logic strand only.
class TableStakes {
public:
    TableStakes(std::shared_ptr<economy::Ledger> ledger, std::int64_t club, std::int64_t table);

    // The member's chips in the club, off the table (hundredths).
    realtime::Expected<Chips, economy::LedgerError> ClubChips(std::int64_t account);
    // `reason`: "buy-in" or "top-up".
    std::optional<economy::LedgerError> BuyIn(std::int64_t account, Chips whole,
                                              const std::string& reason);
    // A bot's buy-in of `whole` chips, minted into its stake ("bot chips"): the one place chips
    // enter a table without a person's buy-in.
    std::optional<economy::LedgerError> SeatBot(std::int64_t bot, Chips whole);
    // A buy-in the table then refused goes back at once.
    std::optional<economy::LedgerError> GiveBack(std::int64_t account, Chips whole);

    // The player's chips leave the table for his club chips; a bot's are burned.
    void CashOut(std::int64_t account, Chips whole);
    // The pot went to the winners and the rest to the club's fee place.
    void Settle(int handNumber, const std::vector<HandShare>& shares);
    // Stakes a table of this id left behind (the server went without closing it) go back to
    // their players' club chips (bots' are burned); logs what it could not give back.
    void ReturnLeftovers(World& world);
    // Writes what is queued; logs a batch the database refused or failed.
    void Flush(World& world);
    bool settled() const { return queued_.empty(); }

private:
    std::shared_ptr<economy::Ledger> ledger_;
    std::int64_t club_;
    std::int64_t table_;
    std::deque<std::vector<economy::Movement>> queued_;
};

// The movements that pay a hand out between the players' stakes and the club's fee place: from
// each player who lost chips to those who gained, then the fee (whatever was placed and not
// won) from the biggest winner's stake, so that the club's figures count a hand's winnings
// before its fee. Hundredths; the hand's rows name the table and the hand.
std::vector<economy::Movement> HandMovements(const std::vector<HandShare>& shares,
                                             std::int64_t club, std::int64_t table, int handNumber);

} // namespace server::rooms::teenpatti
