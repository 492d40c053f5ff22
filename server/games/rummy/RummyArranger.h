#pragma once

#include "cards/Card.h"

#include <vector>

namespace server::games {

// The best grouping of a Rummy hand: the groups the rules score lowest, found by a bounded
// search over the sequences and sets the cards allow. Used for bots and for players whose
// time to submit their groups ran out.
class RummyArranger {
public:
    struct Arrangement {
        std::vector<Hand> groups; // valid groups first, then one group of unmatched cards
        Hand unmatched;           // cards in no valid group (jokers never)
        int points = 0;           // RummyRules::GroupPoints of `groups`, uncapped
        bool declarable = false;  // `groups` is a valid declaration
    };

    static Arrangement Best(const Hand& hand, int wildRank);
};

} // namespace server::games
