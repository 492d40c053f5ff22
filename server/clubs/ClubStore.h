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
    // The most trades TradesOf lists, and join requests JoinRequestsOf.
    static constexpr std::int64_t kTradesListed = 100;
    static constexpr std::int64_t kRequestsListed = 200;

    virtual ~ClubStore() = default;

    // The account a proved user name belongs to.
    virtual realtime::Expected<std::optional<std::int64_t>, std::string>
    AccountOf(const std::string& username) = 0;
    // The running club of that id (not disbanded), if any.
    virtual realtime::Expected<std::optional<Club>, std::string> ClubById(std::int64_t club) = 0;
    // The running clubs the account manages or is an active member of, by id.
    virtual realtime::Expected<std::vector<Club>, std::string> ClubsOf(std::int64_t account) = 0;
    // The club's active members (its manager among them), by name.
    virtual realtime::Expected<std::vector<ClubMember>, std::string>
    MembersOf(std::int64_t club) = 0;
    // The club's latest trades between its bank and its members, oldest first, as the ledger
    // recorded them.
    virtual realtime::Expected<std::vector<ClubTrade>, std::string> TradesOf(std::int64_t club) = 0;
    // Which ledger rows PlayOf reads: those after `afterRow` of hands settled from `since` up to
    // before `before` (UTC times, "YYYY-MM-DD HH:MM:SS").
    struct PlayRows {
        std::string since = "0000-01-01 00:00:00";
        std::string before = "9999-12-31 23:59:59";
        std::int64_t afterRow = 0;
    };
    // What the settled hands of the club's tables (its `club_tables` rows) added up.
    virtual realtime::Expected<ClubPlay, std::string> PlayOf(std::int64_t club,
                                                             const PlayRows& rows) = 0;
    // The ledger's rows that touch the club (its bank, its fees, chips of its members, stakes on
    // its tables) written from `rows.since` up to before `rows.before` and after row
    // `rows.afterRow`, in the order they were written: at most `limit`.
    virtual realtime::Expected<std::vector<ClubMovement>, std::string>
    MovementsOf(std::int64_t club, const PlayRows& rows, std::int64_t limit) = 0;
    // The accounts whose club chips in the club are more than nothing, members or not (chips a
    // table cashes out to someone who left meanwhile stay in the club).
    virtual realtime::Expected<std::vector<std::int64_t>, std::string>
    ChipHoldersOf(std::int64_t club) = 0;
    // Whether the account has chips staked on one of the club's tables.
    virtual realtime::Expected<bool, std::string> HoldsStake(std::int64_t club,
                                                             std::int64_t account) = 0;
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
    // The active member leaves (his chips are the ledger's business, moved before).
    virtual std::optional<std::string> Leave(std::int64_t club, std::int64_t account) = 0;
    // The club stops: every membership ends, its pending requests go. Its chips were moved out
    // before.
    virtual std::optional<std::string> Disband(std::int64_t club, const std::string& time) = 0;

    // Join requests waiting for a manager.
    virtual std::optional<std::string> AddJoinRequest(std::int64_t club, std::int64_t account,
                                                      const std::string& time) = 0;
    // The clubs the account waits to join.
    virtual realtime::Expected<std::vector<std::int64_t>, std::string>
    JoinRequestsBy(std::int64_t account) = 0;
    // The club's oldest pending requests, oldest first.
    virtual realtime::Expected<std::vector<JoinRequest>, std::string>
    JoinRequestsOf(std::int64_t club) = 0;
    // Settles the account's request: with `accept` he becomes an active member in the same
    // transaction. False when he had no request pending.
    virtual realtime::Expected<bool, std::string> SettleJoinRequest(std::int64_t club,
                                                                    std::int64_t account,
                                                                    bool accept,
                                                                    const std::string& time) = 0;
};

} // namespace server::clubs
