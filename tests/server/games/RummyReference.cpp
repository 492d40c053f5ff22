#include "RummyReference.h"

#include "rummy/RummyRules.h"

#include <algorithm>
#include <array>
#include <vector>

namespace server::games::testing {

namespace {

// A partition's points depend only on whether it holds a pure sequence, how many sequences it
// holds (0, 1, or 2 and more) and the points of its sequences and of its sets; so for every set
// of cards covered by valid groups the most points excusable is kept for each of those states.
struct Excused {
    int sequences = -1; // points of the sequences; -1 when no partition reaches this state
    int all = -1;       // points of the sequences and the sets
};
using States = std::array<std::array<Excused, 3>, 2>; // [has a pure sequence][sequences, capped]

struct Group {
    unsigned mask;
    bool pure;
    bool sequence;
    int points;
};

} // namespace

ReferenceBest ExhaustiveBest(const Hand& hand, int wildRank) {
    const size_t n = hand.size();
    const unsigned full = (1u << n) - 1;
    // More than four cards can only be a sequence, whose plain cards share one suit: the other
    // subsets are not worth classifying.
    std::vector<unsigned> suits(full + 1, 0);
    std::vector<std::vector<Group>> byLowest(n);
    for (unsigned mask = 1; mask <= full; ++mask) {
        const size_t low = size_t(__builtin_ctz(mask));
        const unsigned rest = mask & (mask - 1);
        suits[mask] =
            suits[rest] | (hand[low].number == wildRank ? 0u : 1u << unsigned(hand[low].suit));
        const int size = __builtin_popcount(mask);
        if (size < 3 || (size > 4 && __builtin_popcount(suits[mask]) > 1))
            continue;
        Hand cards;
        int points = 0;
        for (size_t i = 0; i < n; ++i)
            if (mask & (1u << i)) {
                cards.push_back(hand[i]);
                points += RummyRules::CardPoints(hand[i], wildRank);
            }
        const GroupKind kind = RummyRules::Classify(cards, wildRank);
        if (kind == GroupKind::Invalid)
            continue;
        byLowest[low].push_back(
            {mask, kind == GroupKind::PureSequence, RummyRules::IsSequence(kind), points});
    }

    std::vector<States> covered(full + 1);
    covered[0][0][0] = {0, 0};
    for (unsigned mask = 1; mask <= full; ++mask) {
        for (const Group& g : byLowest[size_t(__builtin_ctz(mask))]) {
            if ((g.mask & ~mask) != 0)
                continue;
            const States& before = covered[mask & ~g.mask];
            for (int p = 0; p < 2; ++p)
                for (int s = 0; s < 3; ++s) {
                    const Excused& e = before[size_t(p)][size_t(s)];
                    if (e.sequences < 0)
                        continue;
                    const int p2 = p | int(g.pure);
                    const int s2 = std::min(2, s + int(g.sequence));
                    Excused& to = covered[mask][size_t(p2)][size_t(s2)];
                    to.sequences =
                        std::max(to.sequences, e.sequences + (g.sequence ? g.points : 0));
                    to.all = std::max(to.all, e.all + g.points);
                }
        }
    }

    int total = 0;
    for (const Card& c : hand)
        total += RummyRules::CardPoints(c, wildRank);
    ReferenceBest best{total, covered[full][1][2].all >= 0};
    for (unsigned mask = 0; mask <= full; ++mask)
        for (int s = 0; s < 3; ++s) {
            const Excused& e = covered[mask][1][size_t(s)];
            if (e.sequences >= 0)
                best.points = std::min(best.points, total - (s < 2 ? e.sequences : e.all));
        }
    return best;
}

} // namespace server::games::testing
