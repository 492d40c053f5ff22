/*
 * Sets the app's check of a dealt hand against the server's own dealing code and a document of
 * published vectors. The vectors pin down the commitment, deck order and reshuffle for given
 * seeds. For the rest, ServerDeal produces a genuine hand from a fresh seed, which VerifyHand must
 * accept as it is or with cards hidden, and must reject with a specific kind and reason once a
 * test alters it.
 */
#include "cards/DealingShoe.h"
#include "client/fairness/HandCheck.h"
#include "support/FairShuffleVectors.h"

#include <gtest/gtest.h>

using namespace client::fairness;
using Kind = HandVerdict::Kind;

namespace {

// Cuts at each comma and keeps empty parts, so ",3_1," gives three parts with the card in the
// middle, and an empty text gives one empty part. Positions matter, as a blank stands for a hidden
// card.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(text.substr(start, comma - start));
    parts.push_back(text.substr(start));
    return parts;
}

// Reverses Split for lists whose first card is not empty; a comma is added only once some text is
// there.
std::string Join(const std::vector<std::string>& cards) {
    std::string text;
    for (const auto& card : cards)
        text += (text.empty() ? "" : ",") + card;
    return text;
}

// The hand the server's deck source deals to `players` from a fresh seed, as the app sees it.
DealtHand ServerDeal(FairGame game, size_t players) {
    using namespace server::games;
    const ShuffleSeed seed = ShuffleSeed::Fresh();
    DealingShoe shoe(StartingDeck(game == FairGame::Rummy ? GameDeck::Rummy : GameDeck::TeenPatti),
                     seed);
    // The last three members start empty: the seats are filled in below, and the joker and open
    // card only for rummy.
    DealtHand hand{game, seed.Hex(), seed.Commitment(), {}, {}, {}};
    std::vector<Hand> dealt(players);
    // Deals one card to each player per round, not whole hands. With two players, player0 gets the
    // first, third and fifth cards drawn.
    for (int round = 0; round < (game == FairGame::Rummy ? 13 : 3); ++round)
        for (auto& cards : dealt)
            cards.push_back(*shoe.Draw());
    for (size_t p = 0; p < players; ++p)
        hand.seats.push_back({"player" + std::to_string(p), FormatHand(dealt[p])});
    if (game == FairGame::Rummy) {
        // Draw order is part of the result: the joker comes right after the hands, then the open
        // card.
        hand.jokerCard = shoe.Draw()->Code();
        hand.openCard = shoe.Draw()->Code();
    }
    return hand;
}

} // namespace

TEST(FairDeck, RecomputesThePublishedVectors) {
    const auto vectors = testing_support::ReadFairShuffleVectors(MARIGOLDS_FAIR_SHUFFLE_DOC);
    // Guards against the loop passing without checking anything when the document yields no
    // vectors.
    ASSERT_GE(vectors.size(), 3u) << "no vectors read from " << MARIGOLDS_FAIR_SHUFFLE_DOC;
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.name);
        const auto seed = ParseSeed(v["seed"]);
        ASSERT_TRUE(seed);
        EXPECT_EQ(SeedCommitment(*seed), v["commitment"]);
        FairDeck deck(v["game"] == "rummy" ? FairGame::Rummy : FairGame::TeenPatti, *seed);
        EXPECT_EQ(Join(deck.cards()), v["deck"]);
        // Only some vectors need a pile; the reshuffle continues on the deck just built from the
        // same seed.
        if (v.has("pile")) {
            EXPECT_EQ(Join(deck.Reshuffle(Split(v["pile"]))), v["reshuffled"]);
        }
    }
}

TEST(VerifyHand, AcceptsWhatTheServerDeals) {
    for (auto [game, players] : {std::pair{FairGame::TeenPatti, 2u},
                                 {FairGame::TeenPatti, 6u},
                                 {FairGame::Rummy, 2u},
                                 {FairGame::Rummy, 6u}}) {
        const HandVerdict verdict = VerifyHand(ServerDeal(game, players));
        EXPECT_TRUE(verdict.holds()) << verdict.reason;
    }
}

TEST(VerifyHand, ChecksOnlyTheCardsShown) {
    DealtHand hand = ServerDeal(FairGame::TeenPatti, 3);
    hand.seats[1].cards = "";
    // Shows only the middle card, with blanks holding the first and third places, so it is still
    // compared as card 2.
    hand.seats[2].cards = "," + Split(hand.seats[2].cards)[1] + ",";
    EXPECT_TRUE(VerifyHand(hand).holds());
}

TEST(VerifyHand, SaysWhatDoesNotHold) {
    struct Case {
        const char* what;
        // Captureless lambdas convert to this plain function pointer, so each case can carry its
        // own change.
        void (*tamper)(DealtHand&);
        Kind kind;
        const char* reason;
    };
    // Each change spoils one thing and leaves the rest intact. The altered seed keeps its 64
    // digits, so it passes the format check and fails on the commitment instead.
    const Case cases[] = {
        {"another seed", [](DealtHand& h) { h.seed[10] = h.seed[10] == '0' ? '1' : '0'; },
         Kind::CommitmentMismatch, "The revealed seed is not the one committed to before the deal"},
        {"seed text", [](DealtHand& h) { h.seed.pop_back(); }, Kind::BadSeed,
         "The revealed seed is not 64 hexadecimal digits"},
        {"commitment text", [](DealtHand& h) { h.commitment = "zz"; }, Kind::BadCommitment,
         "The commitment is not 64 hexadecimal digits"},
        {"a card",
         [](DealtHand& h) {
             auto cards = Split(h.seats[1].cards);
             // Picks a replacement that differs from the dealt card whatever that was. Index 2 is
             // the "card 3" of the message, which counts from one.
             cards[2] = cards[2] == "2_1" ? "3_1" : "2_1";
             h.seats[1].cards = Join(cards);
         },
         Kind::CardMismatch, "player1's card 3 was "},
        {"a short hand", [](DealtHand& h) { h.seats[0].cards = "2_1,3_1"; }, Kind::BadSeating,
         "player0 shows 2 cards, not 3"},
        {"one player", [](DealtHand& h) { h.seats.resize(1); }, Kind::BadSeating,
         "A deal has 2 to 17 players, not 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new deal for each case, so changes do not add up.
        DealtHand hand = ServerDeal(FairGame::TeenPatti, 3);
        c.tamper(hand);
        const HandVerdict verdict = VerifyHand(hand);
        EXPECT_EQ(verdict.kind, c.kind);
        // Tests whether the reason starts with the expected text; the rest of a card message
        // depends on the random deal.
        EXPECT_EQ(verdict.reason.rfind(c.reason, 0), 0u) << verdict.reason;
    }
}

TEST(VerifyHand, ChecksRummysWildJokerAndOpenCard) {
    // Pointers to members let one loop body alter either field.
    for (auto [card, reason] : {std::pair{&DealtHand::jokerCard, "The wild joker was "},
                                {&DealtHand::openCard, "The open card was "}}) {
        DealtHand hand = ServerDeal(FairGame::Rummy, 4);
        std::string& shown = hand.*card;
        // Swaps in a different card even when the dealt one is already 2_1.
        shown = shown == "2_1" ? "3_1" : "2_1";
        const HandVerdict verdict = VerifyHand(hand);
        EXPECT_EQ(verdict.kind, Kind::CardMismatch);
        EXPECT_EQ(verdict.reason.rfind(reason, 0), 0u) << verdict.reason;
    }
}
