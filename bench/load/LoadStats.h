#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace load {

// What one loader thread's players saw; merged once the threads are done, so no lock.
struct LoadStats {
    // Milliseconds from an action sent to its broadcast coming back, by kind of action.
    std::map<std::string, std::vector<double>> latencies;
    // Every problem by what it was ("ActionRefused bp: It is not your turn").
    std::map<std::string, std::int64_t> errors;
    // A digest of every table message of a hand, by "room#hand", one per player who saw the
    // hand from its start to its end: players at one table must agree.
    std::vector<std::pair<std::string, std::uint64_t>> handDigests;
    // Hand numbers of a room that did not follow the one before, as a player saw them.
    std::int64_t handsOutOfSequence = 0;
    // Actions whose broadcast never came.
    std::int64_t actionsLost = 0;
    std::int64_t actionsSent = 0;

    void Error(const std::string& what) { ++errors[what]; }
    // Actions sent by every player of the run, for the figures over time.
    static std::atomic<std::int64_t>& SentByAll() {
        static std::atomic<std::int64_t> sent{0};
        return sent;
    }
    void Merge(LoadStats&& other);
};

// The q-quantile of `values` (sorted in place); 0 when empty.
double Percentile(std::vector<double>& values, double q);

// What the players' digests say of the hands they saw together.
struct DigestCheck {
    std::int64_t hands = 0;    // distinct hands seen to their end
    std::int64_t compared = 0; // of those, seen by two players or more
    std::int64_t mismatched = 0;
    std::string example; // the first mismatched hand
};
DigestCheck CheckDigests(const std::vector<std::pair<std::string, std::uint64_t>>& digests);

// FNV-1a, mixed in as bytes come.
inline std::uint64_t Mix(std::uint64_t hash, const void* bytes, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ p[i]) * 1099511628211ull;
    }
    return hash;
}
inline constexpr std::uint64_t kDigestStart = 14695981039346656037ull;

} // namespace load
