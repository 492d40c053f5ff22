#pragma once

#include "server/clubs/Club.h"

#include <string>
#include <vector>

namespace server::clubs {

// What one club's record carries beside the club itself, read from the ledger and the tables.
struct ClubView {
    Chips bank = 0;
    // Of all the club's hands, whoever played them.
    std::int64_t hands = 0;
    Chips totalWinnings = 0;
    // The members the asker may see, each with his chips in the club and his play.
    struct Member {
        ClubMember member;
        Chips chips = 0;
        MemberPlay play;
    };
    std::vector<Member> members;
    // Every active member, including those the asker may not see.
    std::int64_t memberCount = 0;
    // The trades the asker may see.
    std::vector<ClubTrade> trades;
    std::vector<std::string> tables;
};

// The club record of "ClubDetails" (docs/protocol.md, section 12), as JSON text.
std::string ClubRecord(const Club& club, const ClubView& view);

// A movement record of "ClubLedger" (docs/protocol.md, section 13), as JSON text.
std::string MovementRecord(const ClubMovement& movement);

} // namespace server::clubs
