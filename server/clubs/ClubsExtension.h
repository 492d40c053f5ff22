#pragma once

#include "server/clubs/ClubStore.h"
#include "server/core/Extension.h"
#include "server/economy/Ledger.h"
#include "server/tables/TableDirectory.h"

#include <memory>
#include <optional>
#include <string>

namespace server {

class Server;

namespace clubs {

// The clubs' commands on the zone: "ClubDetails" and "GetRunningTables". Each answers only a
// user whose name a sign-in proved, and only with what his memberships let him see; every
// refusal is {"status": false, "message": one of the texts below} (server/clubs/README.md).
class ClubsExtension : public Extension {
public:
    static constexpr const char* kNotSignedIn = "Sign in to use clubs";
    static constexpr const char* kNotMember = "You are not a member of this club";
    static constexpr const char* kUnavailable = "Clubs are unavailable, try again later";

    // `tables` lists the running tables; the tables' commands open and close them.
    ClubsExtension(std::unique_ptr<ClubStore> store, std::unique_ptr<economy::Ledger> ledger,
                   std::shared_ptr<tables::TableDirectory> tables);

    // Attaches the clubs on the SQLite file of the accounts to `zone` of `server`; the error
    // names what is missing.
    static std::optional<std::string> AttachTo(Server& server,
                                               std::shared_ptr<storage::Database> db,
                                               const std::string& zone,
                                               std::shared_ptr<tables::TableDirectory> tables);

    tables::TableDirectory& tables() { return *tables_; }

private:
    void HandleClubDetails(World& world, const ExtensionRequest& request);
    void HandleRunningTables(World& world, const ExtensionRequest& request);
    // The asker's account when his name is proved; otherwise he has been refused.
    std::optional<std::int64_t> ProvedAccount(World& world, const ExtensionRequest& request);
    realtime::Expected<std::string, std::string> Record(const Club& club, std::int64_t asker);
    // Logs `detail` (a storage error) and refuses with kUnavailable.
    void Unavailable(World& world, const ExtensionRequest& request, const std::string& detail);

    std::unique_ptr<ClubStore> store_;
    std::unique_ptr<economy::Ledger> ledger_;
    std::shared_ptr<tables::TableDirectory> tables_;
};

} // namespace clubs
} // namespace server
