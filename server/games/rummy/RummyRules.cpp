/*
 * Judges groups of Rummy cards and prices the cards that earn no excuse. Classify is the base: the
 * check of a declaration and a loser's points both rest on the kind it gives each group, and
 * nothing is stored between calls. A card of the wild rank is read as itself first and as a
 * substitute only afterwards. Neither result depends on whose cards the groups hold, so SameCards
 * has to be asked first about groups a player sent.
 */
#include "rummy/RummyRules.h"

#include <algorithm>

namespace server::games {

namespace {

// The numbers of `cards` with the ace counted as 1 when `aceLow`, sorted.
std::vector<int> Values(const Hand& cards, bool aceLow) {
    std::vector<int> values;
    for (const Card& c : cards)
        values.push_back(aceLow && c.number == Card::kAce ? 1 : c.number);
    std::sort(values.begin(), values.end());
    return values;
}

bool OneSuit(const Hand& cards) {
    return std::all_of(cards.begin(), cards.end(),
                       [&](const Card& c) { return c.suit == cards.front().suit; });
}

// Only neighbours are compared, so the numbers must come sorted.
bool Distinct(const std::vector<int>& sorted) {
    return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

// Whether naturals of one suit fit a run of `size` cards, the gaps filled by jokers.
bool FitsRun(const Hand& naturals, size_t size) {
    if (size > 13)
        return false;
    if (naturals.empty())
        return true;
    if (!OneSuit(naturals))
        return false;
    // The ace is tried high, then low. 5 and 7 span 7 - 5 + 1 = 3 and fit a run of 3 with one
    // joker; 5 and 8 span 4 and do not.
    for (bool aceLow : {false, true}) {
        auto v = Values(naturals, aceLow);
        if (Distinct(v) && size_t(v.back() - v.front() + 1) <= size)
            return true;
    }
    return false;
}

} // namespace

GroupKind RummyRules::Classify(const Hand& group, int wildRank) {
    if (group.size() < 3)
        return GroupKind::Invalid;
    // Wild cards keep their own rank here, so 4-5-6 of one suit is pure even when 5 is wild.
    if (FitsRun(group, group.size()))
        return GroupKind::PureSequence;
    Hand naturals;
    for (const Card& c : group)
        if (c.number != wildRank)
            naturals.push_back(c);
    if (!naturals.empty() && naturals.size() < group.size() && FitsRun(naturals, group.size()))
        return GroupKind::ImpureSequence;
    if (group.size() > 4)
        return GroupKind::Invalid;
    std::vector<int> suits;
    for (const Card& c : naturals) {
        if (c.number != naturals.front().number)
            return GroupKind::Invalid;
        suits.push_back(c.suit);
    }
    std::sort(suits.begin(), suits.end());
    // Jokers alone leave no suits to clash, so three or four of them pass as a set.
    return Distinct(suits) ? GroupKind::Set : GroupKind::Invalid;
}

bool RummyRules::IsValidDeclaration(const std::vector<Hand>& groups, int wildRank) {
    int pure = 0;
    int sequences = 0;
    for (const Hand& group : groups) {
        GroupKind kind = Classify(group, wildRank);
        if (kind == GroupKind::Invalid)
            return false;
        pure += kind == GroupKind::PureSequence;
        sequences += IsSequence(kind);
    }
    return pure >= 1 && sequences >= 2;
}

int RummyRules::CardPoints(const Card& card, int wildRank) {
    if (card.number == wildRank)
        return 0;
    return card.number >= 11 ? 10 : card.number;
}

int RummyRules::GroupPoints(const std::vector<Hand>& groups, int wildRank) {
    int pure = 0;
    int sequences = 0;
    std::vector<GroupKind> kinds;
    for (const Hand& group : groups) {
        kinds.push_back(Classify(group, wildRank));
        pure += kinds.back() == GroupKind::PureSequence;
        sequences += IsSequence(kinds.back());
    }
    int points = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
        // With one pure sequence and a set of three 9s there is no second sequence, so the set
        // still costs 27 points.
        const bool excused =
            pure > 0 && (sequences >= 2 ? kinds[i] != GroupKind::Invalid : IsSequence(kinds[i]));
        if (excused)
            continue;
        for (const Card& c : groups[i])
            points += CardPoints(c, wildRank);
    }
    return points;
}

bool RummyRules::SameCards(const std::vector<Hand>& groups, const Hand& hand) {
    Hand all;
    for (const Hand& group : groups)
        all.insert(all.end(), group.begin(), group.end());
    Hand expected = hand;
    std::sort(all.begin(), all.end());
    std::sort(expected.begin(), expected.end());
    return all == expected;
}

} // namespace server::games
