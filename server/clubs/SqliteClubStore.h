/*
 * Declares the club store that works on the SQLite database, with its methods sharing one database
 * handle. Methods returning Expected give a value or the error text. Those returning an optional
 * string give the error text, so an empty optional means success. Times are handed in by the
 * caller as text and aren't taken from a clock here.
 */
#pragma once

#include "server/clubs/ClubStore.h"
#include "server/storage/Database.h"

#include <memory>

namespace server::clubs {

// Clubs in the server's SQLite file (the "clubs" step of the schema), next to the accounts.
class SqliteClubStore : public ClubStore {
public:
    explicit SqliteClubStore(std::shared_ptr<storage::Database> db) : db_(std::move(db)) {}

    realtime::Expected<std::optional<std::int64_t>, std::string>
    AccountOf(const std::string& username) override;
    realtime::Expected<std::optional<Club>, std::string> ClubById(std::int64_t club) override;
    realtime::Expected<std::vector<Club>, std::string> ClubsOf(std::int64_t account) override;
    realtime::Expected<std::vector<ClubMember>, std::string> MembersOf(std::int64_t club) override;
    realtime::Expected<std::vector<ClubTrade>, std::string> TradesOf(std::int64_t club) override;
    // The result's lastRow can be the next call's rows.afterRow, which then reads just the ledger
    // rows written since.
    realtime::Expected<ClubPlay, std::string> PlayOf(std::int64_t club,
                                                     const PlayRows& rows) override;
    // Movements come in ledger order, at most `limit` of them; the last one's row, given as
    // rows.afterRow, starts the next page.
    realtime::Expected<std::vector<ClubMovement>, std::string>
    MovementsOf(std::int64_t club, const PlayRows& rows, std::int64_t limit) override;
    realtime::Expected<std::vector<std::int64_t>, std::string>
    ChipHoldersOf(std::int64_t club) override;
    realtime::Expected<bool, std::string> HoldsStake(std::int64_t club,
                                                     std::int64_t account) override;
    realtime::Expected<bool, std::string> IsMember(std::int64_t club,
                                                   std::int64_t account) override;
    realtime::Expected<std::int64_t, std::string> Create(const std::string& name,
                                                         const std::string& description,
                                                         std::int64_t manager,
                                                         const std::string& time) override;
    std::optional<std::string> AddMember(std::int64_t club, std::int64_t account,
                                         const std::string& time) override;
    std::optional<std::string> Leave(std::int64_t club, std::int64_t account) override;
    std::optional<std::string> Disband(std::int64_t club, const std::string& time) override;
    std::optional<std::string> AddJoinRequest(std::int64_t club, std::int64_t account,
                                              const std::string& time) override;
    realtime::Expected<std::vector<std::int64_t>, std::string>
    JoinRequestsBy(std::int64_t account) override;
    realtime::Expected<std::vector<JoinRequest>, std::string>
    JoinRequestsOf(std::int64_t club) override;
    // False means that there was no such request; a refused request that existed gives true.
    realtime::Expected<bool, std::string> SettleJoinRequest(std::int64_t club, std::int64_t account,
                                                            bool accept,
                                                            const std::string& time) override;

private:
    // Shared by Create, AddMember and SettleJoinRequest. It opens no transaction, so a caller with
    // several writes must hold one.
    std::optional<std::string> InsertMember(std::int64_t club, std::int64_t account,
                                            const char* role, const std::string& time);

    // Shared ownership keeps the database open at least as long as this store.
    std::shared_ptr<storage::Database> db_;
};

} // namespace server::clubs
