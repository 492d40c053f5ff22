/*
 * Turns a chosen member statistic into the two texts a list needs, its heading and one member's
 * value. The two switches have to cover the same enumerators, or a statistic would show a heading
 * without values or the reverse.
 */
#include "client/clubs/MemberDataType.h"

#include "client/clubs/ServerTime.h"
#include "client/services/Localization.h"

namespace client {

std::string MemberDataTypeName(MemberDataType type) {
    switch (type) {
    case MemberDataType::Fee:
        return Localization::GetString("club_stat_fee");
    case MemberDataType::Winning:
        return Localization::GetString("club_stat_winning");
    case MemberDataType::hands:
        return Localization::GetString("club_stat_hands");
    case MemberDataType::LastLogin:
        return Localization::GetString("club_stat_last_login");
    case MemberDataType::LastPlayed:
        return Localization::GetString("club_stat_last_played");
    }
    // Reached only by a value outside the enumerators. Having no default case lets a compiler warn
    // when a new enumerator is not handled.
    return {};
}

std::string MemberDataText(const MemberData& member, MemberDataType type) {
    switch (type) {
    case MemberDataType::Fee:
        return std::to_string(member.fee);
    case MemberDataType::Winning:
        return std::to_string(member.winnings);
    case MemberDataType::hands:
        return std::to_string(member.hands);
    case MemberDataType::LastLogin:
        // The record keeps login and play times as the server's text, so they are converted here,
        // while the counts above are plain digits.
        return LocalTimeText(member.lastLogin);
    case MemberDataType::LastPlayed:
        return LocalTimeText(member.lastPlayed);
    }
    return {};
}

} // namespace client
