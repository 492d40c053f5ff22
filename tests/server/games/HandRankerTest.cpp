#include "teenpatti/HandRanker.h"

#include "TeenPattiReference.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <random>

using namespace server::games;

namespace {

Hand H(const char* text) {
    return *ParseHand(text);
}

std::vector<Hand> AllHands() {
    Hand deck = OrderedDeck(1);
    std::vector<Hand> hands;
    for (size_t i = 0; i < deck.size(); ++i)
        for (size_t j = i + 1; j < deck.size(); ++j)
            for (size_t k = j + 1; k < deck.size(); ++k)
                hands.push_back({deck[i], deck[j], deck[k]});
    return hands;
}

std::array<int, 3> Numbers(const Hand& h) {
    std::array<int, 3> n = {h[0].number, h[1].number, h[2].number};
    std::sort(n.begin(), n.end());
    return n;
}

} // namespace

// Known hands from the highest down; each beats the next.
TEST(HandRanker, OrdersKnownHands) {
    const std::vector<const char*> order = {
        "14_1,14_2,14_3", // trail of aces
        "2_1,2_2,2_3",    // lowest trail
        "14_2,13_2,12_2", // A-K-Q pure sequence
        "14_3,2_3,3_3",   // A-2-3 pure sequence
        "13_1,12_1,11_1", // K-Q-J pure sequence
        "4_4,3_4,2_4",    // lowest pure sequence
        "14_1,13_2,12_3", // A-K-Q sequence
        "3_1,14_2,2_3",   // A-2-3 sequence
        "4_1,3_2,2_3",    // lowest sequence
        "14_1,13_1,11_1", // colour A-K-J
        "14_2,13_2,10_2", // colour A-K-10
        "5_3,3_3,2_3",    // lowest colour
        "14_1,14_2,13_3", // pair of aces, king kicker
        "14_3,14_4,2_1",  // pair of aces, lowest kicker
        "13_1,13_2,14_3", // pair of kings, ace kicker
        "2_1,2_2,3_3",    // lowest pair
        "14_1,13_2,11_3", // high card A-K-J
        "13_1,14_2,2_3",  // K-A-2 is no run: A-K-2 high
        "14_1,12_2,11_3", // A-Q-J
        "5_1,3_2,2_3",    // lowest hand
    };
    HandRanker ranker;
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        SCOPED_TRACE(std::string(order[i]) + " over " + order[i + 1]);
        EXPECT_GT(ranker.Compare(H(order[i]), H(order[i + 1])), 0);
        EXPECT_LT(ranker.Compare(H(order[i + 1]), H(order[i])), 0);
    }
    EXPECT_EQ(ranker.Value(H("13_1,14_2,2_3")).category, HandCategory::HighCard);
}

TEST(HandRanker, SettingPutsAceTwoThreeFirst) {
    HandRanker ranker(VariationType::None, RunOrder::AceTwoThreeFirst);
    EXPECT_GT(ranker.Compare(H("14_3,2_3,3_3"), H("14_2,13_2,12_2")), 0);
    EXPECT_GT(ranker.Compare(H("14_2,13_2,12_2"), H("13_1,12_1,11_1")), 0);
    EXPECT_GT(ranker.Compare(H("3_1,14_2,2_3"), H("14_1,13_2,12_3")), 0);
}

TEST(HandRanker, EqualRanksTieWhateverTheSuits) {
    HandRanker ranker;
    const std::vector<std::pair<const char*, const char*>> ties = {
        {"14_1,13_2,11_3", "14_2,13_3,11_4"},
        {"14_1,13_1,11_1", "14_2,13_2,11_2"},
        {"9_1,9_2,4_3", "9_3,9_4,4_1"},
        {"6_1,5_2,4_3", "6_4,5_3,4_2"},
    };
    for (auto [a, b] : ties) {
        SCOPED_TRACE(std::string(a) + " vs " + b);
        EXPECT_EQ(ranker.Compare(H(a), H(b)), 0);
    }
}

TEST(HandRanker, VariationsRankByTheirRules) {
    struct Case {
        VariationType variation;
        const char* hand;
        const char* sameAs; // the natural hand it counts as
    };
    const std::vector<Case> cases = {
        {VariationType::AK47, "14_1,7_2,3_3", "3_1,3_2,3_3"},     // two jokers: trail of threes
        {VariationType::AK47, "13_1,5_2,6_2", "5_2,6_2,7_2"},     // joker completes a run
        {VariationType::AK47, "14_1,13_2,4_3", "14_1,14_2,14_3"}, // all wild: trail of aces
    };
    HandRanker natural;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(VariationName(c.variation)) + " " + c.hand);
        HandRanker ranker(c.variation);
        EXPECT_EQ(ranker.Value(H(c.hand)).score, natural.Value(H(c.sameAs)).score);
    }
    HandRanker muflis(VariationType::Muflis);
    EXPECT_GT(muflis.Compare(H("5_1,3_2,2_3"), H("14_1,14_2,14_3")), 0);
    EXPECT_GT(muflis.Compare(H("9_1,7_2,2_3"), H("9_2,8_3,2_4")), 0);
    EXPECT_EQ(muflis.Compare(H("9_1,7_2,2_3"), H("9_2,7_3,2_4")), 0);
}

// One card of the lowest (highest) number is the joker, even when the hand holds several of it;
// of those, the one that leaves the better hand.
TEST(HandRanker, LowestAndHighestJokerMakeOneCardWild) {
    struct Case {
        VariationType variation;
        const char* hand;
        const char* sameAs; // the natural hand it counts as
    };
    const auto low = VariationType::LowestJoker;
    const auto high = VariationType::HighestJoker;
    const std::vector<Case> cases = {
        {low, "2_1,2_2,13_3", "13_1,13_2,2_3"},    // one 2 is wild: pair of kings, no trail
        {low, "2_1,2_2,13_1", "14_1,13_1,2_1"},    // the 2 off suit is wild: colour A-K-2
        {low, "2_1,2_2,2_3", "2_1,2_2,2_3"},       // trail of twos stays one
        {low, "14_1,14_2,14_3", "14_1,14_2,14_3"}, // trail of aces
        {low, "2_1,3_2,13_3", "13_1,13_2,3_3"},    // pair of kings
        {low, "2_1,9_2,9_3", "9_1,9_2,9_3"},       // trail of nines
        {low, "3_1,4_2,6_3", "6_1,5_2,4_3"},       // run 6-5-4
        {high, "2_1,2_2,13_3", "2_1,2_2,2_3"},     // the king is wild: trail of twos
        {high, "8_1,8_2,3_3", "8_1,8_2,3_3"},      // one 8 is wild: pair of eights
        {high, "14_1,14_2,14_3", "14_1,14_2,14_3"},
        {high, "3_1,3_2,3_3", "3_1,3_2,3_3"},   // trail of threes, not of aces
        {high, "2_1,3_2,13_3", "14_1,2_2,3_3"}, // run A-2-3
        {high, "13_1,5_3,6_3", "5_3,6_3,7_3"},  // pure sequence 7-6-5
    };
    HandRanker natural;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(VariationName(c.variation)) + " " + c.hand);
        EXPECT_EQ(HandRanker(c.variation).Value(H(c.hand)).score, natural.Value(H(c.sameAs)).score);
    }
    HandRanker ranker(low);
    EXPECT_LT(ranker.Compare(H("2_1,2_2,2_3"), H("3_1,3_2,3_3")), 0);
    EXPECT_LT(ranker.Compare(H("2_1,2_2,13_3"), H("12_1,12_2,12_3")), 0);
}

TEST(VariationType, OffersOnlyImplementedVariations) {
    EXPECT_TRUE(PlayableVariation("AK47"));
    EXPECT_TRUE(PlayableVariation("Muflis"));
    auto refused = PlayableVariation("RevolvingJoker");
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("not available"), std::string::npos);
    EXPECT_FALSE(PlayableVariation("ak47"));
    auto offered = ImplementedVariations();
    EXPECT_EQ(offered.size(), 5u);
    for (VariationType type : offered)
        EXPECT_TRUE(PlayableVariation(VariationName(type)));
}

// All 22,100 hands sort into a consistent order: categories in order, ties only between hands
// of the same numbers, and the comparison antisymmetric and transitive.
TEST(HandRanker, IsATotalOrderOverAllHands) {
    for (RunOrder runOrder : {RunOrder::AceKingQueenFirst, RunOrder::AceTwoThreeFirst}) {
        HandRanker ranker(VariationType::None, runOrder);
        std::vector<Hand> hands = AllHands();
        ASSERT_EQ(hands.size(), 22100u);
        std::map<HandCategory, int> perCategory;
        for (const Hand& h : hands)
            ++perCategory[ranker.Value(h).category];
        EXPECT_EQ(perCategory[HandCategory::Trail], 52);
        EXPECT_EQ(perCategory[HandCategory::PureSequence], 48);
        EXPECT_EQ(perCategory[HandCategory::Sequence], 720);
        EXPECT_EQ(perCategory[HandCategory::Colour], 1096);
        EXPECT_EQ(perCategory[HandCategory::Pair], 3744);
        EXPECT_EQ(perCategory[HandCategory::HighCard], 16440);

        std::stable_sort(hands.begin(), hands.end(),
                         [&](const Hand& a, const Hand& b) { return ranker.Compare(a, b) < 0; });
        int classes = 0;
        for (size_t i = 0; i + 1 < hands.size(); ++i) {
            const int c = ranker.Compare(hands[i], hands[i + 1]);
            ASSERT_LE(c, 0);
            ASSERT_LE(ranker.Value(hands[i]).category, ranker.Value(hands[i + 1]).category);
            if (c == 0) {
                ASSERT_EQ(Numbers(hands[i]), Numbers(hands[i + 1]));
                ASSERT_EQ(ranker.Value(hands[i]).category, ranker.Value(hands[i + 1]).category);
            } else {
                ++classes;
            }
        }
        EXPECT_EQ(classes + 1, 13 + 12 + 12 + 274 + 156 + 274);

        std::mt19937 random(7);
        std::uniform_int_distribution<size_t> pick(0, hands.size() - 1);
        for (int n = 0; n < 20000; ++n) {
            const Hand& a = hands[pick(random)];
            const Hand& b = hands[pick(random)];
            const Hand& c = hands[pick(random)];
            ASSERT_EQ(ranker.Compare(a, b), -ranker.Compare(b, a));
            if (ranker.Compare(a, b) <= 0 && ranker.Compare(b, c) <= 0) {
                ASSERT_LE(ranker.Compare(a, c), 0);
            }
        }
    }
}

// Every hand of each wild-card variation is worth what trying every card for its wild cards
// gives.
TEST(HandRanker, WildCardsMakeTheBestHandOfEveryCard) {
    const std::vector<Hand> hands = AllHands();
    for (VariationType type :
         {VariationType::AK47, VariationType::LowestJoker, VariationType::HighestJoker})
        for (RunOrder runOrder : {RunOrder::AceKingQueenFirst, RunOrder::AceTwoThreeFirst}) {
            const HandRanker ranker(type, runOrder);
            server::games::testing::ExhaustiveWildRanker reference(ranker);
            for (const Hand& hand : hands) {
                const HandValue expected = reference.Value(hand);
                const HandValue value = ranker.Value(hand);
                ASSERT_EQ(value.score, expected.score)
                    << VariationName(type) << " " << FormatHand(hand) << " " << int(runOrder);
                ASSERT_EQ(value.category, expected.category) << FormatHand(hand);
            }
        }
}

TEST(HandRanker, StrengthGrowsWithTheHand) {
    HandRanker ranker;
    EXPECT_DOUBLE_EQ(ranker.Strength(H("14_1,14_2,14_3")), 1.0);
    EXPECT_LT(ranker.Strength(H("5_1,3_2,2_3")), 0.01);
    EXPECT_LT(ranker.Strength(H("9_1,7_2,2_3")), ranker.Strength(H("9_1,9_2,2_3")));
}
