/*
 * Holds the dealing code to documented shuffle results and pins the unshuffled decks those results
 * start from. A vector's seed builds a shoe over the game's starting deck, and the order that
 * comes out must match the vector's text card for card. Reordering a starting deck would therefore
 * break the vectors even with the shuffle untouched.
 */
#include "cards/DealingShoe.h"
#include "cards/GameDeck.h"
#include "support/FairShuffleVectors.h"

#include <gtest/gtest.h>

using namespace server::games;

namespace {

Hand Cards(const std::string& text) {
    auto hand = ParseHand(text);
    EXPECT_TRUE(hand) << hand.error();
    return hand ? *hand : Hand{};
}

} // namespace

// The published vectors are what the deck source deals: seed, commitment, the whole deck and,
// for Rummy, a pile reshuffled with the stream the deck's shuffle left.
TEST(FairShuffle, DealsThePublishedVectors) {
    const auto vectors = testing_support::ReadFairShuffleVectors(MARIGOLDS_FAIR_SHUFFLE_DOC);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_GE(vectors.size(), 3u) << "no vectors read from " << MARIGOLDS_FAIR_SHUFFLE_DOC;
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.name);
        auto seed = ShuffleSeed::FromHex(v["seed"]);
        ASSERT_TRUE(seed) << seed.error();
        EXPECT_EQ(seed->Commitment(), v["commitment"]);
        const GameDeck game = v["game"] == "rummy" ? GameDeck::Rummy : GameDeck::TeenPatti;
        DealingShoe shoe(StartingDeck(game), *seed);
        EXPECT_EQ(FormatHand(shoe.cards()), v["deck"]);
        if (v.has("pile")) {
            // The refill has to act on this same shoe, because a new one built from the seed would
            // start the stream again.
            shoe.Refill(Cards(v["pile"]));
            EXPECT_EQ(FormatHand(shoe.cards()), v["reshuffled"]);
        }
    }
}

TEST(FairShuffle, StartsFromEachGamesDeck) {
    const Hand teenPatti = StartingDeck(GameDeck::TeenPatti);
    ASSERT_EQ(teenPatti.size(), 52u);
    EXPECT_EQ(teenPatti.front(), (Card{2, 1}));
    // Numbers 2 to 14 fill places 0 to 12, so the ace closes the first suit.
    EXPECT_EQ(teenPatti[12], (Card{Card::kAce, 1}));
    EXPECT_EQ(teenPatti.back(), (Card{Card::kAce, 4}));
    const Hand rummy = StartingDeck(GameDeck::Rummy);
    ASSERT_EQ(rummy.size(), 104u);
    EXPECT_TRUE(std::equal(teenPatti.begin(), teenPatti.end(), rummy.begin()));
    EXPECT_TRUE(std::equal(teenPatti.begin(), teenPatti.end(), rummy.begin() + 52));
}
