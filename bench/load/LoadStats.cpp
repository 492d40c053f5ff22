/*
 * Gathers the figures of several players into one LoadStats and works out the results: quantiles
 * of the latencies, and whether players agree on the hands they shared. Merge adds to what is
 * there, so it can be called once per source.
 */
#include "LoadStats.h"

#include <algorithm>
#include <unordered_map>

namespace load {

void LoadStats::Merge(LoadStats&& other) {
    for (auto& [kind, values] : other.latencies) {
        auto& into = latencies[kind];
        into.insert(into.end(), values.begin(), values.end());
    }
    for (const auto& [what, count] : other.errors) {
        errors[what] += count;
    }
    handDigests.insert(handDigests.end(), other.handDigests.begin(), other.handDigests.end());
    handsOutOfSequence += other.handsOutOfSequence;
    actionsLost += other.actionsLost;
    actionsSent += other.actionsSent;
}

double Percentile(std::vector<double>& values, double q) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    // The rank is rounded down, with no interpolation: for 10 values and q 0.95, 8.55 gives index
    // 8. q must lie within 0 to 1.
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

DigestCheck CheckDigests(const std::vector<std::pair<std::string, std::uint64_t>>& digests) {
    struct Seen {
        std::uint64_t first = 0;
        int count = 0;
        bool differs = false;
    };
    std::unordered_map<std::string, Seen> hands;
    for (const auto& [hand, digest] : digests) {
        auto& seen = hands[hand];
        // The first digest of a hand is the yardstick for the rest; a hand with one digest counts
        // in `hands` but not in `compared`.
        if (seen.count++ == 0) {
            seen.first = digest;
        } else if (digest != seen.first) {
            seen.differs = true;
        }
    }
    DigestCheck check;
    for (const auto& [hand, seen] : hands) {
        ++check.hands;
        check.compared += seen.count > 1 ? 1 : 0;
        if (seen.differs) {
            if (check.mismatched++ == 0) {
                check.example = hand;
            }
        }
    }
    return check;
}

} // namespace load
