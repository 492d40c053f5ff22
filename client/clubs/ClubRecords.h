#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace client {

// The records of the club answers, read from JSON text by member name: an absent or null member
// keeps its zero value; a text that is not a JSON object, or a member of another kind, gives
// no record and the reason in `error`.

// One member's standing, an entry of the "GetClubMemberDetail" answer's "data".
struct MemberData {
    double playerClubAmount = 0;
    std::int32_t fee = 0;
    std::int32_t winnings = 0;
    std::int32_t hands = 0;
    std::string lastLogin;
    std::string lastPlayed;

    static std::optional<MemberData> FromJson(std::string_view json, std::string& error);
};

// One pending join request, an entry of the "GetAllClubRequest" answer's "request".
struct LoadUserDetail {
    std::string username;
    std::string referralCode;

    static std::optional<LoadUserDetail> FromJson(std::string_view json, std::string& error);
};

// The club's balance after a chip transfer ("clubDetail" of "SendOut" and "ClaimBack").
struct LoadClubDetail {
    std::string ClubId;
    double clubAmount = 0;

    static std::optional<LoadClubDetail> FromJson(std::string_view json, std::string& error);
};

// One transfer of the trade record ("TradeRecord" answer's "data").
struct LoadTradeData {
    std::string from;
    std::string to;
    // True for a send-out, false for a claim-back.
    bool isSendOut = false;
    double amount = 0;
    std::string date;

    static std::optional<LoadTradeData> FromJson(std::string_view json, std::string& error);
};

// One game of the club's statistics.
struct ClubGameData {
    std::int32_t fee = 0;
    std::int32_t bootAmount = 0;
    std::string type;
    std::string createdTime;
};

// The club's statistics over a range of days ("ClubData" answer's "data").
struct LoadClubData {
    std::int32_t gamePlayed = 0;
    double totalPlayerWinning = 0;
    double fee = 0;
    std::vector<ClubGameData> gameData;

    static std::optional<LoadClubData> FromJson(std::string_view json, std::string& error);
};

} // namespace client
