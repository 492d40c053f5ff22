#pragma once

#include "realtime/Expected.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server::demo {

// The ledger's reasons for the demo's chips. The schema's indexes name them too ("demo club"
// step of server/storage/Schema.cpp), so that each is written once only.
inline constexpr const char* kBankReason = "demo club bank";
inline constexpr const char* kStartingChipsReason = "demo starting chips";

// The demo club and the house account that manages it.
struct DemoClubIds {
    std::int64_t club = 0;
    std::int64_t house = 0;
};

// What the demo club is made of the one time it is made.
struct DemoClubPlan {
    std::string houseName;
    std::string clubName;
    std::string description;
    std::string time;
};

// Where the demo club is recorded; errors are the storage's text, for the log. The logic strand
// only.
class DemoStore {
public:
    virtual ~DemoStore() = default;

    // The demo club. When there is none yet it is made, in one transaction that any other
    // process making it waits for: the house account (with no password and no chips), the club
    // with the house as its manager, and the record of both.
    virtual realtime::Expected<DemoClubIds, std::string> FindOrMake(const DemoClubPlan& plan) = 0;
    // Every account that never belonged to the club joins it as a member (the house aside);
    // one that left stays out.
    virtual std::optional<std::string> JoinNewcomers(const DemoClubIds& ids,
                                                     const std::string& time) = 0;
    // Whether the ledger holds the bank's minting.
    virtual realtime::Expected<bool, std::string> BankMinted(std::int64_t club) = 0;
    // Whether the ledger holds the member's starting chips.
    virtual realtime::Expected<bool, std::string> GotStartingChips(std::int64_t club,
                                                                   std::int64_t account) = 0;
    // The club's active members (its manager aside) whom the ledger shows no starting chips, by
    // account id.
    virtual realtime::Expected<std::vector<std::int64_t>, std::string>
    MembersWithoutStartingChips(std::int64_t club) = 0;
};

} // namespace server::demo
