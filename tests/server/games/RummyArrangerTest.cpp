#include "rummy/RummyArranger.h"

#include "RummyReference.h"
#include "rummy/RummyRules.h"

#include <gtest/gtest.h>
#include <random>

using namespace server::games;
using server::games::testing::ExhaustiveBest;

namespace {

// A hand of 13 or 14 cards from two decks holding `wilds` cards of the wild rank.
Hand WildRichHand(std::mt19937& random, int wildRank, int wilds, size_t size) {
    Hand wild, plain;
    for (const Card& c : OrderedDeck(2))
        (c.number == wildRank ? wild : plain).push_back(c);
    std::shuffle(wild.begin(), wild.end(), random);
    std::shuffle(plain.begin(), plain.end(), random);
    Hand hand(wild.begin(), wild.begin() + wilds);
    hand.insert(hand.end(), plain.begin(), plain.begin() + std::ptrdiff_t(size) - wilds);
    std::shuffle(hand.begin(), hand.end(), random);
    return hand;
}

void ExpectExact(const Hand& hand, int wildRank) {
    SCOPED_TRACE(FormatHand(hand) + " wild " + std::to_string(wildRank));
    const auto best = RummyArranger::Best(hand, wildRank);
    const auto reference = ExhaustiveBest(hand, wildRank);
    ASSERT_TRUE(RummyRules::SameCards(best.groups, hand));
    ASSERT_EQ(best.points, RummyRules::GroupPoints(best.groups, wildRank));
    ASSERT_EQ(best.declarable, RummyRules::IsValidDeclaration(best.groups, wildRank));
    EXPECT_EQ(best.points, reference.points);
    EXPECT_EQ(best.declarable, reference.declarable);
}

} // namespace

// Hands where the wild card a pure sequence needs, or a joker standing in for a plain card the
// hand needs elsewhere, makes the difference.
TEST(RummyArranger, FindsTheBestGroupingWhereWildCardsDecide) {
    struct Case {
        const char* hand;
        int wildRank;
        int points;
        bool declarable;
    };
    const std::vector<Case> cases = {
        // each scored 1 to 50 points too many before wild cards were tried both ways
        {"10_2,9_4,7_4,8_3,10_1,14_4,7_2,11_1,4_2,9_4,11_2,10_4,6_2,9_2", 9, 35, false},
        {"8_4,14_1,2_4,5_2,12_1,3_3,6_1,13_1,11_2,11_4,7_1,13_2,2_1,13_3", 13, 20, false},
        {"13_2,10_3,11_1,4_2,9_4,7_2,5_3,9_3,11_3,9_2,13_1,8_1,10_2,9_3", 9, 24, false},
        {"2_1,11_2,12_3,9_4,11_3,3_4,11_4,4_4,11_3,4_3,8_1,10_3,9_3,11_4", 11, 5, false},
        {"4_3,10_4,13_1,4_2,8_2,4_4,2_2,4_2,13_3,10_1,7_2,3_2,5_4", 4, 5, false},
        {"13_4,13_2,11_2,13_1,6_2,3_3,4_2,7_1,2_4,13_1,11_1,14_3,2_3", 2, 27, false},
        {"12_1,11_1,2_1,9_4,6_1,11_3,9_3,13_1,11_4,12_2,9_2,11_2,11_4", 11, 2, false},
        {"8_1,8_1,12_3,6_2,5_3,2_3,5_2,3_1,2_2,4_2,8_4,3_4,8_3,7_2", 5, 26, false},
        // declarations the earlier search called impossible
        {"6_1,6_3,6_4,6_4,6_2,4_3,5_3,7_3,8_3,3_1,8_1,10_1,13_1,11_1", 6, 0, true},
        {"6_3,6_4,6_3,6_4,3_3,4_3,5_3,7_3,4_2,8_2,3_4,9_2,8_3", 6, 0, true},
        {"12_1,12_1,12_2,12_4,8_1,9_1,10_1,11_1,13_1,4_3,8_4,9_2,2_3", 12, 0, true},
    };
    for (const Case& c : cases) {
        const Hand hand = *ParseHand(c.hand);
        SCOPED_TRACE(c.hand);
        const auto best = RummyArranger::Best(hand, c.wildRank);
        EXPECT_EQ(best.points, c.points);
        EXPECT_EQ(best.declarable, c.declarable);
        const auto reference = ExhaustiveBest(hand, c.wildRank);
        EXPECT_EQ(reference.points, c.points);
        EXPECT_EQ(reference.declarable, c.declarable);
    }
}

// Seeded random hands with two to five cards of the wild rank against every partition.
TEST(RummyArranger, MatchesTheExhaustiveSearchOnWildRichHands) {
    std::mt19937 random(2026);
    for (int n = 0; n < 600; ++n) {
        const int wildRank = 2 + n % 13;
        const int wilds = 2 + int(random() % 4);
        ExpectExact(WildRichHand(random, wildRank, wilds, 13 + size_t(n % 2)), wildRank);
    }
}
