#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace client {

// One member's standing in a club (a value of ClubDetails::joinedPlayer).
struct LoadPlayerClubData {
    double playerClubAmount = 0;
    double fee = 0;
    double winnings = 0;
    std::int32_t hands = 0;
    std::string lastLogin;
    std::string lastPlayed;

    bool operator==(const LoadPlayerClubData&) const = default;
};

// One chip movement of a club.
struct CLubTradeData {
    std::string from;
    std::string to;
    std::string isSendOut;
    std::string amount;
    std::string date;

    bool operator==(const CLubTradeData&) const = default;
};

struct ClubDetailsReadResult;

// One of the player's clubs, as the server sends it in "clubDetails" (one JSON text per club).
struct ClubDetails {
    // The club's creator, its manager.
    std::string username;
    std::string ClubId;
    double clubAmount = 0;
    std::string clubDescription;
    std::string clubName;
    std::int32_t gamePlayed = 0;
    std::string totalPlayerWinning;
    std::map<std::string, LoadPlayerClubData> joinedPlayer;
    std::vector<CLubTradeData> clubTradeData;
    std::vector<std::string> tables;
    // How many members the club has; 0 when the server leaves it out, and then the member map
    // (which a member receives with himself alone) is all there is to count.
    std::int32_t memberCount = 0;

    std::size_t MemberCount() const {
        return memberCount > 0 ? static_cast<std::size_t>(memberCount) : joinedPlayer.size();
    }

    // Reads a record by member name; absent or null members keep their defaults. A text that is
    // not a JSON object, or a member of the wrong kind, gives an error instead.
    static ClubDetailsReadResult FromJson(std::string_view json);

    bool operator==(const ClubDetails&) const = default;
};

struct ClubDetailsReadResult {
    std::optional<ClubDetails> club;
    std::string error;

    explicit operator bool() const { return club.has_value(); }
};

} // namespace client
