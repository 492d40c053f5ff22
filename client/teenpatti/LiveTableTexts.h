#pragma once

// The language keys of the live results, the rules panel, the time bank and the table queue.
namespace client::live_table_texts {

// "{0}": how many tables wait behind the one in front.
inline constexpr const char* kQueueNext = "table_queue_next";
inline constexpr const char* kTimeBank = "table_time_bank";
// "{0}": the time left, "HH:MM:SS", or "-" for a table without an end.
inline constexpr const char* kExtension = "table_results_extension";
inline constexpr const char* kNoExtension = "-";
// Rules: "{0}" an amount or a count; the captions are the builder's.
inline constexpr const char* kNoLimit = "table_rules_no_limit";
// "{0}": the most a bet of that kind may be.
inline constexpr const char* kBlindStakes = "table_rules_blind_stakes";
inline constexpr const char* kSeenStakes = "table_rules_seen_stakes";
inline constexpr const char* kBlindStakesNoLimit = "table_rules_blind_stakes_no_limit";
inline constexpr const char* kSeenStakesNoLimit = "table_rules_seen_stakes_no_limit";
inline constexpr const char* kA23Second = "table_rules_a23_second";
inline constexpr const char* kA23First = "table_rules_a23_first";
// + the server's name of the side show rule.
inline constexpr const char* kSideShowPrefix = "table_rules_side_show_";
inline constexpr const char* kDealerChooses = "table_rules_dealer_chooses";
// "{0}": seconds.
inline constexpr const char* kSeconds = "table_rules_seconds";
inline constexpr const char* kNoTimeBank = "table_rules_no_time_bank";

} // namespace client::live_table_texts
