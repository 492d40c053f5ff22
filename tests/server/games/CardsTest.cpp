/*
 * Checks the pieces the card games are built on: the text form of cards and hands, the seeded
 * random stream, the shuffle that can be recomputed from its seed, and the chip accounts. A seed
 * drives the stream, the stream orders the deck in a DealingShoe, and VerifyDeal repeats that
 * order from the seed's hex if it matches the commitment. The tests share no state, and those that
 * draw a fresh seed must hold for whatever seed comes up.
 */
#include "cards/Card.h"
#include "cards/ChipLedger.h"
#include "cards/DealingShoe.h"
#include "cards/SeededRandom.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace server::games;

TEST(CardCode, EncodesNumberFirstAndParsesBack) {
    EXPECT_EQ((Card{2, 1}).Code(), "2_1");
    EXPECT_EQ((Card{14, 4}).Code(), "14_4");
    EXPECT_EQ(FormatHand({{14, 1}, {10, 3}, {2, 4}}), "14_1,10_3,2_4");
    auto hand = ParseHand("14_1,10_3,2_4");
    ASSERT_TRUE(hand);
    EXPECT_EQ(*hand, (Hand{{14, 1}, {10, 3}, {2, 4}}));
    EXPECT_TRUE(ParseHand("")->empty());
}

TEST(CardCode, RefusesMalformedCodes) {
    for (const char* bad :
         {"", "1_1", "15_1", "2_0", "2_5", "02_1", "2-1", "2_1_1", "a_b", "2_", "_1", " 2_1"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Card::Parse(bad));
    }
    // A trailing or doubled comma leaves an empty code, which fails the whole hand rather than
    // being skipped.
    EXPECT_FALSE(ParseHand("2_1,"));
    EXPECT_FALSE(ParseHand("2_1,,3_1"));
}

TEST(SeededRandom, FollowsTheChaCha20KeystreamOfTheSeed) {
    // The published ChaCha20 keystream for an all-zero key and nonce begins 76 b8 e0 ad.
    SeededRandom random(ShuffleSeed(ShuffleSeed::Bytes{}));
    EXPECT_EQ(random.NextWord(), 0xade0b876u);
    SeededRandom bounded(ShuffleSeed(ShuffleSeed::Bytes{}));
    EXPECT_EQ(bounded.Below(1), 0u);
    for (std::uint32_t bound : {2u, 3u, 52u, 104u, 0x80000001u})
        for (int i = 0; i < 1000; ++i)
            ASSERT_LT(bounded.Below(bound), bound);
}

TEST(SeededRandom, SpreadsSmallBoundsEvenly) {
    SeededRandom random(ShuffleSeed::Fresh());
    std::array<int, 6> counts{};
    for (int i = 0; i < 60000; ++i)
        ++counts[random.Below(6)];
    // 60000 draws over six values average 10000 each with a standard deviation near 91, so a
    // margin of 500 leaves a fresh seed almost no chance of failing.
    for (int c : counts)
        EXPECT_NEAR(c, 10000, 500);
}

TEST(Shuffle, RecomputesTheDeckFromTheRevealedSeed) {
    const ShuffleSeed seed = ShuffleSeed::Fresh();
    const DealingShoe shoe(OrderedDeck(2), seed);
    auto again = VerifyDeal(OrderedDeck(2), seed.Hex(), seed.Commitment());
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(*again, shoe.cards());
    EXPECT_NE(shoe.cards(), OrderedDeck(2));
    // Sorted, the two decks compare as multisets: the shuffle may neither lose a card nor change
    // how often one occurs.
    Hand sorted = shoe.cards();
    std::sort(sorted.begin(), sorted.end());
    Hand ordered = OrderedDeck(2);
    std::sort(ordered.begin(), ordered.end());
    EXPECT_EQ(sorted, ordered);
}

TEST(Shuffle, RefusesASeedThatDoesNotMatchTheCommitment) {
    const ShuffleSeed seed = ShuffleSeed::Fresh();
    const ShuffleSeed other = ShuffleSeed::Fresh();
    EXPECT_FALSE(VerifyDeal(OrderedDeck(1), other.Hex(), seed.Commitment()));
    EXPECT_FALSE(VerifyDeal(OrderedDeck(1), "not hex", seed.Commitment()));
    EXPECT_FALSE(VerifyDeal(OrderedDeck(1), seed.Hex().substr(2), seed.Commitment()));
    auto parsed = ShuffleSeed::FromHex(seed.Hex());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->bytes(), seed.bytes());
    EXPECT_EQ(seed.Commitment().size(), 64u);
}

TEST(ChipLedger, MovesChipsOnlyBetweenAccounts) {
    ChipLedger ledger;
    ledger.Deposit("a", 100);
    ledger.Deposit("b", 50);
    EXPECT_TRUE(ledger.Transfer("a", ChipLedger::kPot, 30));
    EXPECT_FALSE(ledger.Transfer("b", ChipLedger::kPot, 51));
    EXPECT_FALSE(ledger.Transfer("a", "b", -1));
    EXPECT_TRUE(ledger.Transfer(ChipLedger::kPot, ChipLedger::kHouse, 5));
    EXPECT_EQ(ledger.pot(), 25);
    EXPECT_EQ(ledger.WithdrawAll("b"), 50);
    // 150 deposited less 50 withdrawn leaves 100: 70 with a, 25 in the pot and 5 with the house.
    // The refused transfers must have moved nothing.
    EXPECT_EQ(ledger.total(), 100);
    EXPECT_TRUE(ledger.conserved());
}
