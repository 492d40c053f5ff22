#pragma once

#include "cards/Card.h"
#include "teenpatti/VariationType.h"

#include <cstdint>
#include <span>

namespace server::games {

// The kinds of three-card hands, lowest first.
enum class HandCategory { HighCard, Pair, Colour, Sequence, PureSequence, Trail };

// Which of the two ace runs ranks first; the other is second, both above K-Q-J.
enum class RunOrder { AceKingQueenFirst, AceTwoThreeFirst };

// A hand's place in the order: a higher score wins, equal scores tie (suits never decide).
struct HandValue {
    std::uint32_t score = 0;
    HandCategory category = HandCategory::HighCard;

    friend auto operator<=>(const HandValue& a, const HandValue& b) { return a.score <=> b.score; }
    friend bool operator==(const HandValue& a, const HandValue& b) { return a.score == b.score; }
};

// Ranks three-card hands for one variation: trail > pure sequence > sequence > colour > pair >
// high card; ties are broken card by card from the highest (the pair before its kicker);
// K-A-2 is no run. Joker variations value a hand as the best hand its wild cards can make (in
// AK47 every A, K, 4 and 7; in LowestJoker and HighestJoker one card of the lowest or highest
// number), and Muflis reverses the whole order.
class HandRanker {
public:
    explicit HandRanker(VariationType variation = VariationType::None,
                        RunOrder runOrder = RunOrder::AceKingQueenFirst);

    // The value of exactly three valid cards.
    HandValue Value(const Hand& hand) const;
    // Negative when a loses to b, zero for a tie, positive when a wins.
    int Compare(const Hand& a, const Hand& b) const;
    // The value of the cards as they are, without wild cards or reversal.
    HandValue Natural(const Card& a, const Card& b, const Card& c) const;
    // How many of all 22,100 hands this hand beats or ties, as a fraction in [0, 1].
    double Strength(const Hand& hand) const;

    VariationType variation() const { return variation_; }
    RunOrder runOrder() const { return runOrder_; }

private:
    HandValue BestWithWildCards(const Hand& hand) const;
    // The best hand the natural cards make with the missing ones wild.
    HandValue BestFilling(std::span<const Card> natural) const;

    VariationType variation_;
    RunOrder runOrder_;
};

} // namespace server::games
