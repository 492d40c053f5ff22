/*
 * Teen Patti gets one ordered deck, any other game two.
 */
#include "cards/GameDeck.h"

namespace server::games {

Hand StartingDeck(GameDeck deck) {
    return OrderedDeck(deck == GameDeck::TeenPatti ? 1 : 2);
}

} // namespace server::games
