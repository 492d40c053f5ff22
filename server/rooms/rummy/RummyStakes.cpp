/*
 * Moves a room's chips between player balances, table stakes and the house through the ledger.
 * Buy-ins, their refunds and bot seats are applied at once and hand any error to the caller, while
 * game results and cash-outs only join a queue that Flush writes from the front. A game must
 * therefore be settled before its players are cashed out, so that the winnings reach a stake
 * before it is emptied. ReturnLeftovers skips the queue and takes every stake the ledger lists for
 * the owner, so it belongs before anyone sits.
 */
#include "server/rooms/rummy/RummyStakes.h"

#include "server/core/World.h"
#include "server/rooms/SeatChips.h"

#include <algorithm>

namespace server::rooms::rummy {

using economy::Movement;
using economy::Place;

namespace {

constexpr const char* kBotChips = "rummy bot chips";

} // namespace

RummyStakes::RummyStakes(std::shared_ptr<economy::Ledger> ledger, std::int64_t owner)
    : ledger_(std::move(ledger)), owner_(owner) {}

realtime::Expected<Chips, economy::LedgerError> RummyStakes::Balance(std::int64_t account) {
    return ledger_->Balance(Place::Player(account));
}

std::optional<economy::LedgerError> RummyStakes::BuyIn(std::int64_t account, Chips whole) {
    return ledger_->Transfer(Place::Player(account), Place::TableStake(owner_, account),
                             whole * kHundredthsPerChip, "rummy buy-in", {owner_, std::nullopt});
}

std::optional<economy::LedgerError> RummyStakes::GiveBack(std::int64_t account, Chips whole) {
    return ledger_->Transfer(Place::TableStake(owner_, account), Place::Player(account),
                             whole * kHundredthsPerChip, "rummy buy-in refused",
                             {owner_, std::nullopt});
}

std::optional<economy::LedgerError> RummyStakes::SeatBot(std::int64_t bot, Chips whole) {
    return ledger_->Apply(
        std::vector{BotBuyIn(Place::TableStake(owner_, bot), whole * kHundredthsPerChip, kBotChips,
                             {owner_, std::nullopt})});
}

// A member who leaves with nothing queues no movement.
void RummyStakes::CashOut(std::int64_t member, Chips whole) {
    if (whole > 0) {
        queued_.push_back({StakeLeaves(Place::TableStake(owner_, member), Place::Player(member),
                                       whole * kHundredthsPerChip, "rummy cash-out", kBotChips,
                                       {owner_, std::nullopt})});
    }
}

// Pairs losers with gainers in the order of the shares. With nets of -50, -30 and +60, the first
// loser pays 50 to the gainer, the second pays him the remaining 10, and the second's last 20 go
// to the house.
void RummyStakes::Settle(int game, const std::vector<GameShare>& shares) {
    struct Side {
        Place place;
        Chips amount;
    };
    std::vector<Side> losers;
    std::vector<Side> gainers;
    for (const auto& share : shares) {
        const Place stake = Place::TableStake(owner_, share.member);
        if (share.net < 0) {
            losers.push_back({stake, -share.net});
        } else if (share.net > 0) {
            gainers.push_back({stake, share.net});
        }
    }
    const std::string reason = "rummy game " + std::to_string(game);
    const economy::HandRef ref{owner_, game};
    std::vector<Movement> movements;
    size_t to = 0;
    for (auto& from : losers) {
        while (from.amount > 0 && to < gainers.size()) {
            const Chips amount = std::min(from.amount, gainers[to].amount);
            movements.push_back(
                {from.place, gainers[to].place, amount * kHundredthsPerChip, reason, ref});
            from.amount -= amount;
            // The index moves on only when a gainer has his full amount, so a partly paid one is
            // still first in line for the next loser.
            if ((gainers[to].amount -= amount) == 0) {
                ++to;
            }
        }
        if (from.amount > 0) {
            movements.push_back(
                {from.place, Place::HouseFee(), from.amount * kHundredthsPerChip, reason, ref});
        }
    }
    // Flush reads the first movement of the front batch, so an empty batch must never be queued.
    if (!movements.empty()) {
        queued_.push_back(std::move(movements));
    }
}

void RummyStakes::ReturnLeftovers(World& world) {
    auto left = ledger_->Holdings(economy::PlaceKind::TableStake, owner_);
    if (!left) {
        world.Log("rummy room " + std::to_string(-owner_) +
                  ": its old stakes unread: " + left.error().message);
        return;
    }
    // Each stake goes back in its own Apply, so one that fails stays behind without holding up the
    // others. The amounts come from the ledger in hundredths already and are not multiplied again.
    for (const auto& [stake, chips] : *left) {
        const std::vector<Movement> back{StakeLeaves(stake, Place::Player(stake.member), chips,
                                                     "rummy cash-out after a restart", kBotChips,
                                                     {owner_, std::nullopt})};
        if (auto error = ledger_->Apply(back)) {
            world.Log("rummy room " + std::to_string(-owner_) + ": the old stake of " +
                      std::to_string(stake.member) + " stays: " + error->message);
        }
    }
}

void RummyStakes::Flush(World& world) {
    while (!queued_.empty()) {
        const auto error = ledger_->Apply(queued_.front());
        if (!error) {
            queued_.pop_front();
            continue;
        }
        // Built before the batch is popped, because the reason is read from it. The owner is the
        // negated room number, so owner -3 is logged as room 3.
        const std::string what = "rummy room " + std::to_string(-owner_) + ": chips of " +
                                 queued_.front().front().reason + " not written: " + error->message;
        // A storage failure keeps the batch at the front and stops here, so that no later batch
        // overtakes it. Any other error is logged and the batch dropped, or it would block the
        // queue at every Flush.
        if (error->kind == economy::LedgerError::Kind::Storage) {
            world.Log(what + " (will try again)");
            return;
        }
        world.Log(what);
        queued_.pop_front();
    }
}

} // namespace server::rooms::rummy
