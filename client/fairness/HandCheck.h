#pragma once

#include "client/fairness/FairDeck.h"

#include <string>
#include <vector>

namespace client::fairness {

/// One player's dealt cards as the table showed them: a hand string ("14_1,10_3,2_4") with an
/// empty part for each card never shown ("", or ",," for three hidden cards).
struct DealtSeat {
    std::string username;
    std::string cards;
};

/// What a finished hand revealed: its seed and commitment, and the dealt cards in the order the
/// deal message listed the players (the seat after the dealer first). Rummy adds the wild joker
/// and the open card ("" when not known).
struct DealtHand {
    FairGame game = FairGame::TeenPatti;
    std::string seed;
    std::string commitment;
    std::vector<DealtSeat> seats;
    std::string jokerCard;
    std::string openCard;
};

/// Whether a hand's deal follows from its seed, with the first reason it does not.
struct HandVerdict {
    enum class Kind {
        Holds,
        BadSeed,
        BadCommitment,
        CommitmentMismatch,
        BadSeating,
        CardMismatch,
    } kind = Kind::Holds;
    /// A sentence for the player: "The deal matches ..." or what does not.
    std::string reason;
    /// For a card the seed does not deal: whose it is, which of his (from 1), the card shown and
    /// the card the seed deals there (the wild joker and open card name no player and no index).
    std::string player;
    int cardIndex = 0;
    std::string shownCard;
    std::string dealtCard;

    bool holds() const { return kind == Kind::Holds; }
};

/// Recomputes the deck from `hand.seed` (docs/fair-shuffle.md), checks it against the commitment
/// published before the deal and every card shown of the deal.
HandVerdict VerifyHand(const DealtHand& hand);

} // namespace client::fairness
