/*
 * Finds the value of a three-card hand by putting each of the 52 cards in place of a wild card and
 * keeping the best plain valuation. Value takes the rule from the ranker's variation: AK47 frees
 * its wild cards together and remembers the result by the natural cards left, while the other path
 * frees one card of the joker number at a time. Both end in the recursive BestReplacing.
 */
#include "TeenPattiReference.h"

#include <algorithm>
#include <vector>

namespace server::games::testing {

namespace {

bool IsAk47Wild(const Card& card) {
    return card.number == Card::kAce || card.number == Card::kKing || card.number == 4 ||
           card.number == 7;
}

// Every way to replace the cards at `wild` by any card, best value kept.
HandValue BestReplacing(const HandRanker& ranker, Hand hand, const std::vector<size_t>& wild,
                        size_t next = 0) {
    if (next == wild.size())
        return ranker.Natural(hand[0], hand[1], hand[2]);
    HandValue best;
    for (int number = 2; number <= Card::kAce; ++number)
        for (int suit = 1; suit <= 4; ++suit) {
            hand[wild[next]] = {number, suit};
            const HandValue value = BestReplacing(ranker, hand, wild, next + 1);
            if (value > best)
                best = value;
        }
    return best;
}

} // namespace

HandValue ExhaustiveWildRanker::Value(const Hand& hand) {
    return ranker_.variation() == VariationType::AK47 ? Ak47(hand) : OneJoker(hand);
}

HandValue ExhaustiveWildRanker::Ak47(const Hand& hand) {
    Hand natural;
    for (const Card& card : hand)
        if (!IsAk47Wild(card))
            natural.push_back(card);
    // Sorted, the same natural cards give one key whatever order they were dealt in.
    std::sort(natural.begin(), natural.end());
    if (const auto found = byNaturalCards_.find(natural); found != byNaturalCards_.end())
        return found->second;
    Hand filled = natural;
    std::vector<size_t> wild;
    while (filled.size() < 3) {
        wild.push_back(filled.size());
        // Blank cards only hold the place: BestReplacing overwrites each index in `wild` before it
        // values the hand.
        filled.push_back({});
    }
    return byNaturalCards_[natural] = BestReplacing(ranker_, filled, wild);
}

HandValue ExhaustiveWildRanker::OneJoker(const Hand& hand) const {
    const auto [low, high] = std::minmax({hand[0].number, hand[1].number, hand[2].number});
    const int joker = ranker_.variation() == VariationType::LowestJoker ? low : high;
    HandValue best;
    for (size_t i = 0; i < hand.size(); ++i)
        if (hand[i].number == joker) {
            // Only card i is replaced: in 5-5-9 under LowestJoker each 5 is tried in turn while
            // the other stays a 5.
            const HandValue value = BestReplacing(ranker_, hand, {i});
            if (value > best)
                best = value;
        }
    return best;
}

} // namespace server::games::testing
