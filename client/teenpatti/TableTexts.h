#pragma once

// What the table says to the player in its own words (the server's refusals are shown as sent).
namespace client::table_texts {

inline constexpr const char* kNotEnoughChips =
    "You don't have sufficient amount to play next game.";
inline constexpr const char* kAutoRemovedBefore = "Table will be auto removed after ";
inline constexpr const char* kAutoRemovedAfter = " minutes.";
inline constexpr const char* kBeingRemoved = "Room is being removed! Leave the Room!";
inline constexpr const char* kDisbanded = "Room is disband by owner, Leave!";
inline constexpr const char* kGameOver = "Game is already over. Join Another table";
inline constexpr const char* kLocationNeeded =
    "This table needs your location: allow location access and try again";
inline constexpr const char* kSideShowFrom = "SIDE SHOW from ";
inline constexpr const char* kSideShowTo = " to ";
inline constexpr const char* kSideShowRejected = " is REJECTED";
inline constexpr const char* kShow = "Show";
inline constexpr const char* kCardSeen = "Card Seen";
inline constexpr const char* kBalance = "Balance: ";
inline constexpr const char* kBuyIn = "Buy-In: ";
inline constexpr const char* kMinBuyIn = "Min Buy-In: ";
inline constexpr const char* kMaxBuyIn = "Max Buy-In: ";
inline constexpr const char* kCode = "Code : ";
inline constexpr const char* kBootAmount = "Boot Amount: ";

} // namespace client::table_texts
