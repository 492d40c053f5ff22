#pragma once

#include "cards/Card.h"

namespace server::games::testing {

// The lowest points any grouping of `hand` can score and whether any grouping declares, found by
// trying every partition of the hand into groups the rules accept plus one pile of the rest.
// Slow (every subset of the hand is classified) but independent of the arranger's search.
struct ReferenceBest {
    int points = 0;
    bool declarable = false;
};

ReferenceBest ExhaustiveBest(const Hand& hand, int wildRank);

} // namespace server::games::testing
