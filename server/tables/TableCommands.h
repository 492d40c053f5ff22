#pragma once

#include "realtime/Expected.h"
#include "server/clubs/ClubStore.h"
#include "server/core/ExtensionRegistry.h"
#include "server/economy/Ledger.h"
#include "server/storage/Database.h"
#include "server/tables/TableChoices.h"
#include "server/tables/TableDirectory.h"
#include "server/tables/TableRooms.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server {

class Room;
class Server;
class User;
class World;

namespace tables {

// The club tables of the accounts' zone: their rooms (`TableRooms`), "ClubUpdate" pushed to a
// club's online members whenever one of its tables opens or closes, and the tables' commands:
// "JoinTable" (creation by the club's manager, or a quick join) and "JoinPrivateRoom", and the
// guard that keeps everyone but the club's members out of its table rooms. Each
// answers only a user whose name a sign-in proved, about clubs he is an active member of; every
// answer is {"status", "name"}, a refusal's reason in "name" (server/clubs/README.md).
class TableCommands {
public:
    static constexpr const char* kNotSignedIn = "Sign in to use clubs";
    static constexpr const char* kNotMember = "You are not a member of this club";
    static constexpr const char* kNotManager = "Only the club's manager creates tables";
    static constexpr const char* kNoClubChosen = "Choose a club first";
    static constexpr const char* kBankTooLow = "Club Balance is low!";
    static constexpr const char* kNameTaken = "Table name taken";
    static constexpr const char* kNoFreeSeat = "No table with a free seat at that boot";
    static constexpr const char* kNoSuchTable = "No such table";
    static constexpr const char* kUnavailable = "Clubs are unavailable, try again later";

    TableCommands(std::shared_ptr<storage::Database> db, std::string zone,
                  std::shared_ptr<TableDirectory> directory, TableChoices choices);

    // Puts the tables on `zone` of `server`, the SQLite file of the accounts, and `directory`
    // (the one "GetRunningTables" lists): the tables a previous run left running open
    // again first. The error names what failed.
    static realtime::Expected<std::shared_ptr<TableCommands>, std::string>
    AttachTo(Server& server, std::shared_ptr<storage::Database> db, const std::string& zone,
             std::shared_ptr<TableDirectory> directory, TableChoices choices = {});

    TableRooms& rooms() { return rooms_; }

private:
    void HandleJoinTable(World& world, const ExtensionRequest& request);
    void Create(World& world, const ExtensionRequest& request, std::int64_t account);
    void QuickJoin(World& world, const ExtensionRequest& request, std::int64_t account);
    void HandleJoinPrivateRoom(World& world, const ExtensionRequest& request);
    // The guard of the table rooms: a club's table lets in the club's active members whose
    // names are proved; a room of the group that is no club table (no settings) lets in all.
    bool MayEnter(World& world, const User& user, const Room& room);
    // The asker's account when his name is proved; otherwise he has been refused.
    std::optional<std::int64_t> ProvedAccount(World& world, const ExtensionRequest& request);
    // Whether the account is an active member of the club; none when he has been refused.
    std::optional<bool> IsMember(World& world, const ExtensionRequest& request, std::int64_t club,
                                 std::int64_t account);
    // Logs `detail` (a storage error) and refuses with kUnavailable.
    void Unavailable(World& world, const ExtensionRequest& request, const std::string& detail);
    void ClubChanged(World& world, std::int64_t club);

    std::unique_ptr<clubs::ClubStore> clubs_;
    economy::Ledger ledger_;
    TableChoices choices_;
    TableRooms rooms_;
    // While a creation runs, the clubs whose "ClubUpdate" waits for its answer.
    std::optional<std::vector<std::int64_t>> heldUpdates_;
};

} // namespace tables
} // namespace server
