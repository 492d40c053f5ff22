/*
 * Books a table's chips as ledger movements, converting the engine's whole chips to hundredths on
 * the way. Buy-ins, bot seats and refunds reach the ledger during the call, and its error goes
 * back to the caller. Cash-outs and hand results become batches in queued_ instead and have no
 * effect on the ledger until Flush applies them from the front. A caller whose next step spends a
 * cash-out therefore has to flush first.
 */
#include "server/rooms/teenpatti/TableStakes.h"

#include "server/core/World.h"
#include "server/rooms/SeatChips.h"

#include <algorithm>

namespace server::rooms::teenpatti {

using economy::Movement;
using economy::Place;

namespace {

constexpr const char* kBotChips = "bot chips";

} // namespace

TableStakes::TableStakes(std::shared_ptr<economy::Ledger> ledger, std::int64_t club,
                         std::int64_t table)
    : ledger_(std::move(ledger)), club_(club), table_(table) {}

realtime::Expected<Chips, economy::LedgerError> TableStakes::ClubChips(std::int64_t account) {
    return ledger_->Balance(Place::ClubMember(club_, account));
}

std::optional<economy::LedgerError> TableStakes::BuyIn(std::int64_t account, Chips whole,
                                                       const std::string& reason) {
    // 500 whole chips are booked as 50000 hundredths; the reference names the table but no hand.
    return ledger_->Transfer(Place::ClubMember(club_, account), Place::TableStake(table_, account),
                             whole * kHundredthsPerChip, reason, {table_, std::nullopt});
}

std::optional<economy::LedgerError> TableStakes::SeatBot(std::int64_t bot, Chips whole) {
    return ledger_->Apply(
        std::vector{BotBuyIn(Place::TableStake(table_, bot), whole * kHundredthsPerChip, kBotChips,
                             {table_, std::nullopt})});
}

std::optional<economy::LedgerError> TableStakes::GiveBack(std::int64_t account, Chips whole) {
    return ledger_->Transfer(Place::TableStake(table_, account), Place::ClubMember(club_, account),
                             whole * kHundredthsPerChip, "buy-in refused", {table_, std::nullopt});
}

void TableStakes::CashOut(std::int64_t account, Chips whole) {
    if (whole > 0) {
        // A cash-out is a batch of its own behind the hands queued before it, so those results
        // reach the stake before the chips leave it.
        queued_.push_back({StakeLeaves(
            Place::TableStake(table_, account), Place::ClubMember(club_, account),
            whole * kHundredthsPerChip, "cash-out", kBotChips, {table_, std::nullopt})});
    }
}

void TableStakes::Settle(int handNumber, const std::vector<HandShare>& shares) {
    auto movements = HandMovements(shares, club_, table_, handNumber);
    // Flush reads the first movement of a batch for its log text, so an empty batch must not get
    // into the queue.
    if (!movements.empty()) {
        queued_.push_back(std::move(movements));
    }
}

void TableStakes::ReturnLeftovers(World& world) {
    auto left = ledger_->Holdings(economy::PlaceKind::TableStake, table_);
    if (!left) {
        world.Log("table " + std::to_string(table_) +
                  ": its old stakes unread: " + left.error().message);
        return;
    }
    // Every stake is applied as its own transaction, so one that fails is logged and the rest
    // still go back. The amounts come from the ledger and are hundredths already, hence no
    // multiplication.
    for (const auto& [stake, chips] : *left) {
        const std::vector<Movement> back{StakeLeaves(stake, Place::ClubMember(club_, stake.member),
                                                     chips, "cash-out after a restart", kBotChips,
                                                     {table_, std::nullopt})};
        if (auto error = ledger_->Apply(back)) {
            world.Log("table " + std::to_string(table_) + ": the old stake of account " +
                      std::to_string(stake.member) + " stays: " + error->message);
        }
    }
}

void TableStakes::Flush(World& world) {
    while (!queued_.empty()) {
        const auto error = ledger_->Apply(queued_.front());
        if (!error) {
            queued_.pop_front();
            continue;
        }
        const std::string what = "table " + std::to_string(table_) + ": chips of " +
                                 queued_.front().front().reason + " not written: " + error->message;
        // Returning here leaves the later batches queued as well, and settled() stays false until
        // a later Flush gets through.
        if (error->kind == economy::LedgerError::Kind::Storage) {
            // The database may come back: the batch keeps its place and is tried again.
            world.Log(what + " (will try again)");
            return;
        }
        // A refusal comes again however often it is tried; it is the table and the ledger
        // disagreeing, which the audit of the stakes shows.
        world.Log(what);
        queued_.pop_front();
    }
}

std::vector<Movement> HandMovements(const std::vector<HandShare>& shares, std::int64_t club,
                                    std::int64_t table, int handNumber) {
    struct Side {
        Place place;
        Chips amount;
    };
    // Chips placed and not won by anyone: three players placing 100 each with 285 paid out leave a
    // fee of 15.
    Chips fee = 0;
    // The fee comes out of the pot, so the biggest winner pays it from what he takes.
    size_t payer = 0;
    for (size_t i = 0; i < shares.size(); ++i) {
        fee += shares[i].placed - shares[i].won;
        // Strictly greater, so of equal winners the first in the list pays the fee.
        if (shares[i].won > shares[payer].won) {
            payer = i;
        }
    }
    std::vector<Side> losers;
    std::vector<Side> gainers;
    for (size_t i = 0; i < shares.size(); ++i) {
        // Adding the fee back to the payer makes the nets sum to zero, so losses and gains cancel
        // out exactly. In the example the winner nets 285 - 100 + 15 = 200 against two losses of
        // 100, and paying the 15 afterwards leaves him 185 up.
        const Chips net = shares[i].won - shares[i].placed + (i == payer ? fee : 0);
        const Place stake = Place::TableStake(table, shares[i].account);
        if (net < 0) {
            losers.push_back({stake, -net});
        } else if (net > 0) {
            gainers.push_back({stake, net});
        }
    }
    const std::string reason = "hand " + std::to_string(handNumber);
    const economy::HandRef hand{table, handNumber};
    std::vector<Movement> movements;
    size_t to = 0;
    // Walks both lists once, moving the smaller of what is owed and what is due: losses of 100 and
    // 50 against gains of 120 and 30 give movements of 100, 20 and 30.
    for (auto& from : losers) {
        while (from.amount > 0 && to < gainers.size()) {
            const Chips amount = std::min(from.amount, gainers[to].amount);
            movements.push_back(
                {from.place, gainers[to].place, amount * kHundredthsPerChip, reason, hand});
            from.amount -= amount;
            if ((gainers[to].amount -= amount) == 0) {
                ++to;
            }
        }
    }
    // Last, when the payer holds what he won.
    if (fee > 0 && !shares.empty()) {
        movements.push_back({Place::TableStake(table, shares[payer].account), Place::ClubFee(club),
                             fee * kHundredthsPerChip, reason, hand});
    }
    return movements;
}

} // namespace server::rooms::teenpatti
