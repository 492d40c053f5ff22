#pragma once

#include "cards/Card.h"

#include <vector>

namespace server::games {

// What a group of cards in a Rummy hand is. Cards of the wild-joker rank substitute for any card.
enum class GroupKind { Invalid, PureSequence, ImpureSequence, Set };

// The rules of 13-card points Rummy: groups, declarations and points.
class RummyRules {
public:
    // A sequence is 3 or more cards of one suit in a row, the ace low (A-2-3) or high (Q-K-A) but
    // never both (K-A-2 is no sequence); it is pure when it needs no joker. A set is 3 or 4
    // cards of one rank in different suits. A group that could be both counts as a sequence;
    // jokers alone make a set, never a sequence.
    static GroupKind Classify(const Hand& group, int wildRank);
    static bool IsSequence(GroupKind kind) {
        return kind == GroupKind::PureSequence || kind == GroupKind::ImpureSequence;
    }
    // Valid when every group is a sequence or a set, with two sequences, one of them pure.
    static bool IsValidDeclaration(const std::vector<Hand>& groups, int wildRank);
    // Aces and faces 10, other cards their number, jokers 0.
    static int CardPoints(const Card& card, int wildRank);
    // A loser's points for his final groups, before the cap: without a pure sequence every card
    // counts; with a pure sequence but no second sequence, everything outside the sequences
    // counts; otherwise only the cards outside valid groups count.
    static int GroupPoints(const std::vector<Hand>& groups, int wildRank);
    // True when `groups` hold exactly the cards of `hand` (as multisets).
    static bool SameCards(const std::vector<Hand>& groups, const Hand& hand);
};

} // namespace server::games
