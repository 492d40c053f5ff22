#pragma once

#include "realtime/Expected.h"
#include "server/clubs/Club.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server::clubs {

// Where clubs and their memberships are kept; errors are the storage's text, for the log. The
// logic strand only.
class ClubStore {
public:
    // The most trades TradesOf lists.
    static constexpr std::int64_t kTradesListed = 100;

    virtual ~ClubStore() = default;

    // The account a proved user name belongs to.
    virtual realtime::Expected<std::optional<std::int64_t>, std::string>
    AccountOf(const std::string& username) = 0;
    // The clubs the account manages or is an active member of, by id.
    virtual realtime::Expected<std::vector<Club>, std::string> ClubsOf(std::int64_t account) = 0;
    // The club's active members (its manager among them), by name.
    virtual realtime::Expected<std::vector<ClubMember>, std::string>
    MembersOf(std::int64_t club) = 0;
    // The club's latest trades between its bank and its members, oldest first, as the ledger
    // recorded them.
    virtual realtime::Expected<std::vector<ClubTrade>, std::string> TradesOf(std::int64_t club) = 0;
    virtual realtime::Expected<bool, std::string> IsMember(std::int64_t club,
                                                           std::int64_t account) = 0;

    // A new club with its manager as its first member; its id.
    virtual realtime::Expected<std::int64_t, std::string> Create(const std::string& name,
                                                                 const std::string& description,
                                                                 std::int64_t manager,
                                                                 const std::string& time) = 0;
    // The account joins as an active member (again, if he had left).
    virtual std::optional<std::string> AddMember(std::int64_t club, std::int64_t account,
                                                 const std::string& time) = 0;
};

} // namespace server::clubs
