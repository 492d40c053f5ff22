#pragma once

namespace client::lobby_commands {

// The lobby's extension commands and their keys (docs/protocol.md).
inline constexpr const char* kClubDetails = "ClubDetails";
inline constexpr const char* kClubDetailsKey = "clubDetails";
inline constexpr const char* kClubUpdate = "ClubUpdate";
// The command and the key of its answer's array share the name.
inline constexpr const char* kGetRunningTables = "GetRunningTables";
inline constexpr const char* kClubIdKey = "clubid";
inline constexpr const char* kJoinPrivateRoom = "JoinPrivateRoom";
inline constexpr const char* kRoomNameKey = "roomName";
inline constexpr const char* kJoinTable = "JoinTable";
inline constexpr const char* kStatusKey = "status";
inline constexpr const char* kNameKey = "name";
// The refusal's text of a list answer whose "status" is false.
inline constexpr const char* kMessageKey = "message";
// The user variable naming the selected club, and its value when none is.
inline constexpr const char* kClubIdVariable = "clubId";
inline constexpr const char* kNoClub = "None";

} // namespace client::lobby_commands
