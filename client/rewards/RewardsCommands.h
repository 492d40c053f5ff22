#pragma once

// The daily rewards' commands and keys (docs/protocol.md section 16).
namespace client::rewards_commands {

inline constexpr const char* kGetRewards = "GetRewards";
inline constexpr const char* kCollectReward = "CollectReward";
inline constexpr const char* kDayKey = "day";
inline constexpr const char* kStatusKey = "status";
inline constexpr const char* kMessageKey = "message";
inline constexpr const char* kDataKey = "data";
inline constexpr const char* kAmountsKey = "amounts";

} // namespace client::rewards_commands
