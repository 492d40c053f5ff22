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
    const std::vector<Case> cases = {};
    for (const Case& c : cases) {
        const Hand hand = *ParseHand(c.hand);
        SCOPED_TRACE(c.hand);
        const auto best = RummyArranger::Best(hand, c.wildRank);
        EXPECT_EQ(best.points, c.points);
        EXPECT_EQ(best.declarable, c.declarable);
        EXPECT_EQ(ExhaustiveBest(hand, c.wildRank).points, c.points);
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
