/*
 * Names the extension commands and the parameter keys that the club panels put into requests and
 * look up in answers. A panel sends a command and later compares the incoming command with the
 * same constant, so one spelling serves both directions. The same key can carry different things
 * under different commands.
 */
#pragma once

namespace client::clubs_commands {

// The club panels' extension commands and their keys (docs/protocol.md, "Clubs").
inline constexpr const char* kCreateClub = "CreateClub";
// The join form sends this command, not kJoinClub, and waits for an answer of the same name.
inline constexpr const char* kClubRequest = "ClubRequest";
inline constexpr const char* kLeaveClub = "LeaveClub";
inline constexpr const char* kDisbandClub = "DisbandClub";
inline constexpr const char* kClubAmountRequest = "ClubAmountRequest";
inline constexpr const char* kGetClubMemberDetail = "GetClubMemberDetail";
inline constexpr const char* kGetAllClubRequest = "GetAllClubRequest";
inline constexpr const char* kJoinClub = "JoinClub";
inline constexpr const char* kSendOut = "SendOut";
inline constexpr const char* kClaimBack = "ClaimBack";
inline constexpr const char* kTradeRecord = "TradeRecord";
inline constexpr const char* kClubData = "ClubData";
inline constexpr const char* kClubLedger = "ClubLedger";

inline constexpr const char* kStatusKey = "status";
inline constexpr const char* kMessageKey = "message";
inline constexpr const char* kClubNameKey = "clubName";
inline constexpr const char* kDescriptionKey = "description";
// Requests name the club "clubId"; the leave and disband answers and the join decision "ClubId";
// the disband request "id".
inline constexpr const char* kClubIdKey = "clubId";
// Differs from kClubIdKey only in the capital C; they are two distinct keys and cannot stand in
// for each other.
inline constexpr const char* kAnsweredClubIdKey = "ClubId";
inline constexpr const char* kDisbandIdKey = "id";
inline constexpr const char* kAmountKey = "amount";
// In a member answer these are the names that go with the records under kDataKey; in a transfer
// request, the ticked members.
inline constexpr const char* kUsersKey = "users";
inline constexpr const char* kDataKey = "data";
inline constexpr const char* kRequestKey = "request";
inline constexpr const char* kUsernameKey = "username";
inline constexpr const char* kJoinKey = "join";
// Holds a single JSON text, unlike kDataKey in the member and trade answers, which holds an array
// of them.
inline constexpr const char* kClubDetailKey = "clubDetail";
inline constexpr const char* kFromKey = "from";
inline constexpr const char* kToKey = "to";
inline constexpr const char* kUtcOffsetKey = "utcOffset";
inline constexpr const char* kApprovedKey = "approved";
inline constexpr const char* kAfterKey = "after";
inline constexpr const char* kRowsKey = "rows";
inline constexpr const char* kNextKey = "next";

} // namespace client::clubs_commands
