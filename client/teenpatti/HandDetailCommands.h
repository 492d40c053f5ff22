#pragma once

// The names and keys of a table's hand history and of the shuffle each hand is dealt from, as
// the server spells them.
namespace client::hand_detail_commands {

// Both ways: the request (optional "before") and its answer ("status", "data", "more").
inline constexpr const char* kGetHandDetail = "GetHandDetail";
// Server to client: the seed's commitment before the deal, the seed once the hand is decided.
inline constexpr const char* kHandStarted = "HandStarted";
inline constexpr const char* kSeedRevealed = "SeedRevealed";

inline constexpr const char* kBeforeKey = "before";
inline constexpr const char* kStatusKey = "status";
inline constexpr const char* kDataKey = "data";
inline constexpr const char* kMoreKey = "more";
inline constexpr const char* kHandKey = "hand";
inline constexpr const char* kCommitmentKey = "commitment";
inline constexpr const char* kSeedKey = "seed";

} // namespace client::hand_detail_commands
