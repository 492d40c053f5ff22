#pragma once

#include "teenpatti/HandRanker.h"

#include <map>

namespace server::games::testing {

// The best value a wild-card variation gives a hand, found by trying every card (any number,
// any suit, duplicates included) for each wild card: for AK47 every A, K, 4 and 7 at once, for
// the two joker variations each card of the lowest (highest) number in turn. Slow, but it shares
// only the ranker's valuation of plain cards.
class ExhaustiveWildRanker {
public:
    explicit ExhaustiveWildRanker(const HandRanker& ranker) : ranker_(ranker) {}

    HandValue Value(const Hand& hand);

private:
    HandValue Ak47(const Hand& hand);
    HandValue OneJoker(const Hand& hand) const;

    const HandRanker& ranker_;
    // AK47 values by natural cards: each set of them is searched once (three wild cards take
    // 140,608 tries).
    std::map<Hand, HandValue> byNaturalCards_;
};

} // namespace server::games::testing
