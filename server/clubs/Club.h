#pragma once

#include "server/storage/Chips.h"

#include <cstdint>
#include <string>

namespace server::clubs {

enum class ClubRole { Manager, Member };

struct Club {
    std::int64_t id = 0;
    std::string name;
    std::string description;
    std::int64_t managerId = 0;
    std::string managerName;
    std::string created;
    std::int64_t gamesPlayed = 0;
};

// An active member as the club's details show him; his chips are in the ledger, not here.
struct ClubMember {
    std::int64_t accountId = 0;
    std::string username;
    ClubRole role = ClubRole::Member;
    std::string lastLogin;
    std::int64_t hands = 0;
    Chips winnings = 0;
    Chips fee = 0;
    std::string lastPlayed;
};

// Chips that moved between the club's bank and one member's chips in the club.
struct ClubTrade {
    std::int64_t memberId = 0;
    std::string member;
    // From the bank to the member; else from the member to the bank.
    bool sentOut = false;
    Chips amount = 0;
    std::string date;
};

} // namespace server::clubs
