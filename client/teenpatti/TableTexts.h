#pragma once

// The language keys of what the table says to the player in its own words (the server's
// refusals are shown through Localization::ServerText, translated where a pack has them).
namespace client::table_texts {

inline constexpr const char* kNotEnoughChips = "table_not_enough_chips";
// "{0}": the minutes left.
inline constexpr const char* kAutoRemoved = "table_auto_removed";
inline constexpr const char* kBeingRemoved = "table_being_removed";
inline constexpr const char* kDisbanded = "table_disbanded";
inline constexpr const char* kRemovedForChips = "table_removed_for_chips";
inline constexpr const char* kGameOver = "table_game_over";
// Both the server's refusal and the client's own word before asking.
inline constexpr const char* kLocationNeeded =
    "This table needs your location: allow location access and try again";
// "{0}" asks "{1}".
inline constexpr const char* kSideShow = "table_side_show";
inline constexpr const char* kSideShowRejected = "table_side_show_rejected";
inline constexpr const char* kShow = "table_status_show";
inline constexpr const char* kCardSeen = "table_status_seen";
// "{0}": an amount.
inline constexpr const char* kBalance = "table_balance";
inline constexpr const char* kBuyIn = "table_buy_in_value";
inline constexpr const char* kMinBuyIn = "table_min_buy_in_value";
inline constexpr const char* kMaxBuyIn = "table_max_buy_in_value";
inline constexpr const char* kCode = "table_code";
inline constexpr const char* kBootAmount = "table_boot_value";
// + a variation's name.
inline constexpr const char* kVariationPrefix = "table_variation_";
// Chat and emoji.
inline constexpr const char* kEmojiPickPlayer = "table_emoji_pick_player";

} // namespace client::table_texts
