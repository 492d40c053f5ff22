/*
 * Pins the rules for judging Rummy groups with small tables of known hands, then holds the
 * arranger to those same rules. Classify names the kind of a single group, while
 * IsValidDeclaration and GroupPoints judge a full set of groups. The arranger starts from loose
 * cards, and its groups are fed back into the rules, so its reported points and verdict must agree
 * with theirs.
 */
#include "rummy/RummyRules.h"

#include "rummy/RummyArranger.h"

#include <gtest/gtest.h>
#include <random>

using namespace server::games;

namespace {

// Dereferences the parse result unchecked, so the text must be a well-formed literal.
Hand H(const char* text) {
    return *ParseHand(text);
}

std::vector<Hand> Groups(std::initializer_list<const char*> texts) {
    std::vector<Hand> groups;
    for (const char* t : texts)
        groups.push_back(H(t));
    return groups;
}

constexpr int kWild = 9; // every 9 is a joker in these tables

} // namespace

TEST(RummyRules, ClassifiesGroups) {
    struct Case {
        const char* group;
        GroupKind kind;
    };
    // In the impure runs a 9 fills the gap: it stands for the 6 in 5_2,9_1,7_2, for the 4 in
    // 2_2,3_2,5_2,9_3 and for the king in 12_1,9_2,14_1. An ace may end a run at either side but
    // not join king to 2, and a set stops at four cards, jokers included.
    const std::vector<Case> cases = {
        {"5_2,6_2,7_2", GroupKind::PureSequence},
        {"12_1,13_1,14_1", GroupKind::PureSequence}, // ace high
        {"14_3,2_3,3_3", GroupKind::PureSequence},   // ace low
        {"8_2,9_2,10_2", GroupKind::PureSequence},   // a 9 in its own place keeps it pure
        {"2_4,3_4,4_4,5_4,6_4", GroupKind::PureSequence},
        {"5_2,9_1,7_2", GroupKind::ImpureSequence},
        {"2_2,3_2,5_2,9_3", GroupKind::ImpureSequence},
        {"12_1,9_2,14_1", GroupKind::ImpureSequence},
        {"7_1,7_2,7_3", GroupKind::Set},
        {"7_1,7_2,7_3,7_4", GroupKind::Set},
        {"7_1,7_2,9_4", GroupKind::Set},
        {"9_1,9_2,9_3", GroupKind::Set},       // jokers alone: a set, never a sequence
        {"13_3,14_3,2_3", GroupKind::Invalid}, // K-A-2
        {"12_3,13_3,14_3,2_3", GroupKind::Invalid},
        {"2_2,3_2,5_2", GroupKind::Invalid},
        {"5_2,6_2,7_1", GroupKind::Invalid},
        {"7_1,7_1,7_2", GroupKind::Invalid}, // same suit twice (two decks)
        {"7_1,7_2,7_3,7_4,9_1", GroupKind::Invalid},
        {"7_1,7_2", GroupKind::Invalid},
        {"5_2,5_2,6_2", GroupKind::Invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        EXPECT_EQ(RummyRules::Classify(H(c.group), kWild), c.kind);
    }
}

TEST(RummyRules, ScoresFinalGroups) {
    struct Case {
        const char* name;
        std::vector<Hand> groups;
        bool valid;
        int points;
    };
    // Without a pure sequence nothing is excused: 12 + 14 + 30 + 26 = 82. A pure sequence alone
    // excuses only itself, leaving 30 + 12 + 26 = 68. With a second sequence the sets are excused
    // too, leaving the loose cards, 2 + 6 + 8 + 10 = 26. A group that fails to classify counts
    // like loose cards: 4 + 4 + 5 + 5 = 18.
    const std::vector<Case> cases = {
        {"valid declaration",
         Groups({"14_1,2_1,3_1", "5_2,9_3,7_2", "13_3,13_4,13_1", "4_1,4_2,4_3,4_4"}), true, 0},
        {"two pure sequences",
         Groups({"14_1,2_1,3_1", "5_2,6_2,7_2", "13_3,13_4,13_1", "4_1,4_2,4_3,4_4"}), true, 0},
        {"no pure sequence: every card counts",
         Groups({"5_2,9_3,7_2", "6_4,9_1,8_4", "13_3,13_4,13_1", "2_3,4_2,12_1,11_4"}), false, 82},
        {"pure but no second sequence: sets count",
         Groups({"14_1,2_1,3_1", "13_3,13_4,13_1", "4_1,4_2,4_3", "2_2,6_3,8_4,11_2"}), false, 68},
        {"two sequences: only unmatched cards count",
         Groups({"14_1,2_1,3_1", "5_2,9_3,7_2", "13_3,13_4,13_1", "2_2,6_3,8_4,11_2"}), false, 26},
        {"an invalid group counts in full",
         Groups({"14_1,2_1,3_1", "5_2,9_3,7_2", "13_3,13_4,13_1", "4_1,4_2,5_3,5_4"}), false, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RummyRules::IsValidDeclaration(c.groups, kWild), c.valid);
        EXPECT_EQ(RummyRules::GroupPoints(c.groups, kWild), c.points);
    }
}

TEST(RummyRules, CardPoints) {
    EXPECT_EQ(RummyRules::CardPoints({14, 1}, kWild), 10);
    EXPECT_EQ(RummyRules::CardPoints({13, 1}, kWild), 10);
    EXPECT_EQ(RummyRules::CardPoints({11, 1}, kWild), 10);
    EXPECT_EQ(RummyRules::CardPoints({10, 1}, kWild), 10);
    EXPECT_EQ(RummyRules::CardPoints({5, 1}, kWild), 5);
    // A joker costs nothing wherever it ends up, which is why 5_2,9_3,7_2 adds 12 and not 21 to
    // the 82 points above.
    EXPECT_EQ(RummyRules::CardPoints({9, 2}, kWild), 0);
}

TEST(RummyArranger, FindsADeclarationHiddenInAShuffledHand) {
    // These are the 13 cards of the valid declaration scored above. The expectations hold for any
    // order, so they don't depend on how the library's shuffle uses the seed.
    Hand hand = H("14_1,2_1,3_1,5_2,9_3,7_2,13_3,13_4,13_1,4_1,4_2,4_3,4_4");
    std::mt19937 random(3);
    std::shuffle(hand.begin(), hand.end(), random);
    auto best = RummyArranger::Best(hand, kWild);
    EXPECT_TRUE(best.declarable);
    EXPECT_EQ(best.points, 0);
    EXPECT_TRUE(RummyRules::SameCards(best.groups, hand));
}

TEST(RummyArranger, MinimisesUnmatchedPoints) {
    const Hand hand = H("14_1,2_1,3_1,5_2,9_3,7_2,13_3,13_4,13_1,2_2,6_3,8_4,11_2");
    auto best = RummyArranger::Best(hand, kWild);
    EXPECT_FALSE(best.declarable);
    // Grouping the cards in the order written leaves 2_2, 6_3, 8_4 and 11_2 for 26 points, so the
    // arranger may do better but not worse.
    EXPECT_LE(best.points, 26);
    EXPECT_EQ(best.points, RummyRules::GroupPoints(best.groups, kWild));
    EXPECT_TRUE(RummyRules::SameCards(best.groups, hand));
}

// On random hands the arrangement always holds the hand's cards and scores as the rules say.
TEST(RummyArranger, AgreesWithTheRulesOnRandomHands) {
    std::mt19937 random(11);
    Hand deck = OrderedDeck(2);
    for (int n = 0; n < 300; ++n) {
        std::shuffle(deck.begin(), deck.end(), random);
        // Hands alternate between 13 cards and the 14 held after a pick. The wild rank below runs
        // from 2 to 14 and wraps every 13 rounds; as 13 is odd, each rank meets both sizes.
        Hand hand(deck.begin(), deck.begin() + 13 + n % 2);
        const int wild = 2 + n % 13;
        auto best = RummyArranger::Best(hand, wild);
        ASSERT_TRUE(RummyRules::SameCards(best.groups, hand));
        ASSERT_EQ(best.points, RummyRules::GroupPoints(best.groups, wild));
        ASSERT_EQ(best.declarable, RummyRules::IsValidDeclaration(best.groups, wild));
    }
}
