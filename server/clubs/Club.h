#pragma once

#include "server/storage/Chips.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace server::clubs {

enum class ClubRole { Manager, Member };

struct Club {
    std::int64_t id = 0;
    std::string name;
    std::string description;
    std::int64_t managerId = 0;
    std::string managerName;
    std::string created;
};

// An active member as the club's details show him; his chips and his play are in the ledger,
// not here.
struct ClubMember {
    std::int64_t accountId = 0;
    std::string username;
    ClubRole role = ClubRole::Member;
    std::string lastLogin;
};

// What the settled hands of the club's tables add up to for one player, read from the ledger.
struct MemberPlay {
    std::int64_t hands = 0;
    // Chips he took from other players' stakes less the chips they took from his.
    Chips winnings = 0;
    // Fees his stakes paid.
    Chips fee = 0;
    // When his last hand settled; empty before his first.
    std::string lastPlayed;
};

// One table of the club with settled hands.
struct GamePlay {
    std::int64_t table = 0;
    std::int64_t hands = 0;
    Chips fee = 0;
    // From the table's settings and its row.
    Chips boot = 0;
    std::string type;
    std::string opened;
};

// The club's settled hands over a range of days.
struct ClubPlay {
    // By account.
    std::map<std::int64_t, MemberPlay> members;
    std::int64_t hands = 0;
    // Chips that went from one player's stake to another's.
    Chips winnings = 0;
    Chips fee = 0;
    // In the order they first played.
    std::vector<GamePlay> games;
    // The last ledger row it covers.
    std::int64_t lastRow = 0;

    // Adds the play of the rows after lastRow; a hand's rows are written together, so no hand
    // is split between the two.
    void Add(const ClubPlay& later);
};

// One side of a ledger movement: the place's kind as the ledger writes it ("" when the chips
// were minted or are burned), its key, and the name of the account it is one's, if any.
struct MovementSide {
    std::string kind;
    std::int64_t owner = 0;
    std::int64_t member = 0;
    std::string name;
};

// A ledger row touching the club, as its manager's export lists it.
struct ClubMovement {
    std::int64_t row = 0;
    // ISO 8601 in UTC.
    std::string time;
    MovementSide from;
    MovementSide to;
    Chips amount = 0;
    std::string reason;
    // The club table's name and the hand's number; "" and 0 when the movement has none.
    std::string table;
    std::int64_t hand = 0;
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

// A player waiting for the manager to let him into the club.
struct JoinRequest {
    std::int64_t accountId = 0;
    std::string username;
    std::string referralCode;
    std::string time;
};

} // namespace server::clubs
