#pragma once

#include "cards/Card.h"

namespace server::games {

// The deck each game shuffles, in the starting order docs/fair-shuffle.md gives.
enum class GameDeck {
    // One 52-card deck.
    TeenPatti,
    // Two 52-card decks, the first before the second, without printed jokers.
    Rummy,
};

// The game's deck before the shuffle: suit 1 to 4, within a suit 2 to the ace, deck after deck.
Hand StartingDeck(GameDeck deck);

} // namespace server::games
