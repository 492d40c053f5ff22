/*
 * Names the strings that a table room's messages are built from; the decoder in TableMessage.cpp
 * uses them first to pick a reader by command and then to fetch that command's values. Keys are
 * looked up inside one command's values, so a string has to be unique only there. That is why
 * "cs", "ss", "pc" and "pa" serve both as commands and as keys, and why two key constants can hold
 * the same string.
 */
#pragma once

// The Teen Patti table's command names and keys, in both directions, as the server spells them.
namespace client::table_commands {

// Server to client.
inline constexpr const char* kInfo = "i";
inline constexpr const char* kDealer = "d";
inline constexpr const char* kBootCollection = "bc";
inline constexpr const char* kPlayerCards = "pc";
inline constexpr const char* kRevealedCards = "UPlayerCard";
inline constexpr const char* kTurnStatus = "ts";
inline constexpr const char* kCardSeen = "cs";
inline constexpr const char* kBetPlaced = "bp";
inline constexpr const char* kPlayerFold = "pf";
inline constexpr const char* kPotAmount = "pa";
inline constexpr const char* kSideShow = "ss";
inline constexpr const char* kSideShowReject = "ssr";
inline constexpr const char* kSideShowWinner = "ssw";
inline constexpr const char* kWinner = "w";
inline constexpr const char* kRestart = "r";
inline constexpr const char* kUpdatedAmount = "UpdatedAmount";
inline constexpr const char* kVariationStatus = "VariationStatus";
inline constexpr const char* kSelectedVariation = "SelectedVariation";
inline constexpr const char* kPlayerBalance = "PlayerBalance";
inline constexpr const char* kSelectSeat = "selectSeat";
inline constexpr const char* kTopUp = "TopUp";
inline constexpr const char* kActionRefused = "ActionRefused";
inline constexpr const char* kRemoveUser = "RemoveUser";
inline constexpr const char* kAutoExtensionNotify = "AutoExtensionNotify";
inline constexpr const char* kAutoExtension = "AutoExtension";
inline constexpr const char* kDisbandRoom = "DisbandRoom";

// Client to server (besides "bp", "cs", "selectSeat" and "TopUp" above).
inline constexpr const char* kSideShowAnswer = "ssa";
inline constexpr const char* kGetBalance = "GetBalance";
inline constexpr const char* kStandUp = "StandUp";
inline constexpr const char* kSitOut = "SitOut";
inline constexpr const char* kOnVariationSelected = "OnVariationSelected";
inline constexpr const char* kRemoveRoom = "RemoveRoom";
// The server's answer comes back under this same name and is decoded as LoadSwitchTableData, so a
// change here affects both directions.
inline constexpr const char* kSwitchTable = "switchTable";

// Keys.
inline constexpr const char* kUser = "u";
// An array of doubles parallel to kUser in "i", "pa" and "UpdatedAmount", but a single double in
// "w".
inline constexpr const char* kAmount = "a";
inline constexpr const char* kPlaying = "p";
// One value per seat in "i", a single number in "PlayerBalance".
inline constexpr const char* kBalance = "balance";
inline constexpr const char* kSitOutKey = "sitOut";
inline constexpr const char* kFolded = "isFolded";
inline constexpr const char* kBootAmountKey = "bootAmount";
inline constexpr const char* kNoOfBlind = "noOfBlind";
inline constexpr const char* kMaxChaal = "maxChaal";
inline constexpr const char* kMaxPot = "maxPot";
inline constexpr const char* kIsPrivate = "isPrivate";
inline constexpr const char* kIsGameStarted = "isGameStarted";
inline constexpr const char* kGameCode = "gameCode";
inline constexpr const char* kType = "type";
inline constexpr const char* kMinBuyIn = "minBuyIn";
inline constexpr const char* kMaxBuyIn = "maxBuyIn";
inline constexpr const char* kTotalPlayer = "totalPlayer";
inline constexpr const char* kGps = "gps";
// A restriction flag of "i". kPack is the same string but is read from "bp", so the two never meet
// in one record.
inline constexpr const char* kIp = "ip";
// The stake in "ts" and "bp". In "bc" it carries the boot taken from each listed player, while
// kBootAmountKey is read from "i".
inline constexpr const char* kStake = "ba";
inline constexpr const char* kMaxStake = "mba";
inline constexpr const char* kIsBlind = "ib";
inline constexpr const char* kLowBalance = "lb";
// The counter of "ts"; "VariationStatus" sends its counter under the longer kCounterKey.
inline constexpr const char* kCounter = "c";
// Inside "ts" this string is a flag; as a command (kCardSeen) it says that a player looked at his
// cards.
inline constexpr const char* kCanShow = "cs";
// Read from "ts", where it says what the player may do; kSideShowKey has the same string but is
// read from "bp", where it says what he did.
inline constexpr const char* kCanSideShow = "ss";
// Optional: the counter counts the player's time bank.
inline constexpr const char* kTimeBank = "tb";
inline constexpr const char* kPack = "ip";
inline constexpr const char* kShow = "is";
inline constexpr const char* kSideShowKey = "ss";
inline constexpr const char* kCards = "pc";
inline constexpr const char* kPot = "pa";
// The asking player in "ss", but in "ssw" the player who lost and is out.
inline constexpr const char* kFrom = "f";
inline constexpr const char* kTo = "t";
inline constexpr const char* kUsername = "username";
inline constexpr const char* kCounterKey = "counter";
inline constexpr const char* kIsBuy = "isBuy";
inline constexpr const char* kIsBuyIn = "isBuyIn";
inline constexpr const char* kStatus = "status";
// Read with an empty default in "selectSeat" and "TopUp"; "ActionRefused" reads it with no
// default.
inline constexpr const char* kMessage = "message";
inline constexpr const char* kCommand = "command";
inline constexpr const char* kUsers = "users";
inline constexpr const char* kName = "name";
inline constexpr const char* kRemainingTime = "remainingTime";
inline constexpr const char* kAccepted = "ia";
inline constexpr const char* kSeat = "seat";
inline constexpr const char* kBuyIn = "buyIn";
inline constexpr const char* kLongitude = "longitutde";
inline constexpr const char* kLatitude = "latitude";

} // namespace client::table_commands
