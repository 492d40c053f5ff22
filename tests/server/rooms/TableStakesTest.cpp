/*
 * Checks how the result of a finished hand becomes ledger movements between table stakes and the
 * club's fee place. Each case hands its shares to HandMovements, and Net folds the returned
 * movements into one balance change per place, checking amount, reason and hand reference on the
 * way. The payer of the fee is checked apart, since net figures cannot show it.
 */
#include "server/rooms/teenpatti/TableStakes.h"

#include <gtest/gtest.h>

namespace {

using server::economy::Movement;
using server::economy::Place;
using server::rooms::teenpatti::HandMovements;
using server::rooms::teenpatti::HandShare;

constexpr std::int64_t kClub = 3;
constexpr std::int64_t kTable = 9;

// Each place's balance change, in whole chips, after the movements.
std::map<Place, server::Chips> Net(const std::vector<Movement>& movements) {
    std::map<Place, server::Chips> net;
    for (const auto& m : movements) {
        EXPECT_GT(m.amount, 0);
        EXPECT_EQ(m.reason, "hand 4");
        EXPECT_EQ(m.hand.tableId, kTable);
        EXPECT_EQ(m.hand.handId, 4);
        // Amounts are in hundredths of a chip. Both ends of a movement must be set, as they are
        // dereferenced here.
        net[*m.from] -= m.amount / server::kHundredthsPerChip;
        net[*m.to] += m.amount / server::kHundredthsPerChip;
    }
    // A place that ends even drops out, as stake 1 does in the split pot: 25 in, 25 won.
    std::erase_if(net, [](const auto& entry) { return entry.second == 0; });
    return net;
}

TEST(HandMovements, PayEveryStakeItsResultAndTheClubItsFee) {
    const auto stake = [](std::int64_t account) { return Place::TableStake(kTable, account); };
    struct Case {
        const char* what;
        std::vector<HandShare> shares;
        std::map<Place, server::Chips> net;
        // Whose stake pays the fee (0: no fee).
        std::int64_t feePayer;
    };
    // A share is account, chips put in, chips won. The fee is what the winners do not get: 30 + 30
    // + 10 - 63 = 7.
    const std::vector<Case> cases = {
        {"one winner, a fee",
         {{1, 30, 0}, {2, 30, 63}, {3, 10, 0}},
         {{stake(1), -30}, {stake(2), 33}, {stake(3), -10}, {Place::ClubFee(kClub), 7}},
         2},
        {"a split pot with the odd chip to the first",
         {{1, 25, 25}, {2, 25, 24}, {3, 0, 0}},
         {{stake(2), -1}, {Place::ClubFee(kClub), 1}},
         1},
        {"no fee", {{1, 10, 20}, {2, 10, 0}}, {{stake(1), 10}, {stake(2), -10}}, 0},
        {"a fee larger than the others' chips",
         {{1, 50, 5}, {2, 10, 0}},
         {{stake(1), -45}, {stake(2), -10}, {Place::ClubFee(kClub), 55}},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto movements = HandMovements(c.shares, kClub, kTable, 4);
        EXPECT_EQ(Net(movements), c.net);
        // Comparing the whole list also fails a fee paid in two movements.
        std::vector<Place> payers;
        for (const auto& m : movements) {
            if (m.to == Place::ClubFee(kClub)) {
                payers.push_back(*m.from);
            }
        }
        EXPECT_EQ(payers, c.feePayer ? std::vector{stake(c.feePayer)} : std::vector<Place>{});
    }
}

} // namespace
