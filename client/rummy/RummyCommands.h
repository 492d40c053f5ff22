#pragma once

// The names and keys of the Rummy table's requests and responses (docs/protocol.md).
namespace client::rummy::commands {

inline constexpr const char* kZone = "RummyZone";
inline constexpr const char* kLobbyZone = "cardroomZone";

// Zone: a room with a free seat for the asking player.
inline constexpr const char* kFindRoom = "FindRummyRoom";
inline constexpr const char* kRoomFound = "RummyRoom";
inline constexpr const char* kRoom = "room";
// The refused command of a seat refused on joining.
inline constexpr const char* kJoin = "JoinRoom";
// How a seat refused for want of chips begins.
inline constexpr const char* kTooFewChips = "You need at least ";

// Server to client.
inline constexpr const char* kInfo = "Info";
inline constexpr const char* kSelectDealer = "SelectDealer";
inline constexpr const char* kCollectBoot = "CollectBoot";
inline constexpr const char* kPlayerCard = "playerCard";
inline constexpr const char* kTurnStatus = "TurnStatus";
inline constexpr const char* kPickCard = "PickCard";
inline constexpr const char* kPickOpenCard = "PickOpenCard";
inline constexpr const char* kDiscard = "Discard";
inline constexpr const char* kDeclare = "Declare";
inline constexpr const char* kDeclareStatus = "DeclareStatus";
inline constexpr const char* kWinner = "winner";
inline constexpr const char* kDrop = "Drop";
inline constexpr const char* kDirectWinner = "DirectWinner";
inline constexpr const char* kRestart = "Restart";
inline constexpr const char* kScoreboard = "scoreboard";
inline constexpr const char* kDeclarationCheck = "DeclarationCheck";
inline constexpr const char* kActionRefused = "ActionRefused";

// Client to server (besides the pick, discard, declare and drop of the same names).
inline constexpr const char* kFinalDeclare = "FinaDeclare";
inline constexpr const char* kSubmitCard = "SubmitCard";
inline constexpr const char* kCheckDeclaration = "CheckDeclaration";

// Keys.
inline constexpr const char* kUsername = "username";
inline constexpr const char* kAmount = "amount";
inline constexpr const char* kIsPlaying = "isPlaying";
inline constexpr const char* kDropped = "dropped";
inline constexpr const char* kBootAmount = "bootAmount";
inline constexpr const char* kIsPrivate = "isPrivate";
inline constexpr const char* kGameCode = "gameCode";
inline constexpr const char* kBoot = "boot";
inline constexpr const char* kJokerCard = "jokerCard";
inline constexpr const char* kOpenCard = "openCard";
inline constexpr const char* kCounter = "counter";
inline constexpr const char* kCard = "card";
inline constexpr const char* kCards = "cards";
inline constexpr const char* kWinnerName = "winnerName";
inline constexpr const char* kLoosePlayer = "loosePlayer";
inline constexpr const char* kLoosePoints = "loosePoints";
inline constexpr const char* kPlayerData = "playerData";
inline constexpr const char* kValid = "valid";
inline constexpr const char* kPoints = "points";
inline constexpr const char* kCommand = "command";
inline constexpr const char* kMessage = "message";

} // namespace client::rummy::commands
