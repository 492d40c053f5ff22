#pragma once

#include "client/clubs/ClubRecords.h"

#include <string>

namespace client {

// The member statistic the member list shows.
enum class MemberDataType { Fee = 0, Winning = 1, hands = 2, LastLogin = 3, LastPlayed = 4 };

// The statistic's name over the list ("Fee", "Last Login"), in the player's language.
std::string MemberDataTypeName(MemberDataType type);
// The member's value of the statistic: a whole number, or a time in the player's time zone.
std::string MemberDataText(const MemberData& member, MemberDataType type);

} // namespace client
