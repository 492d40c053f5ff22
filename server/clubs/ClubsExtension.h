#pragma once

#include "server/clubs/ChipRequests.h"
#include "server/clubs/ClubGate.h"
#include "server/clubs/ClubStore.h"
#include "server/clubs/CounterCommands.h"
#include "server/clubs/JoinRequestCommands.h"
#include "server/clubs/MembershipCommands.h"
#include "server/clubs/StatisticsCommands.h"
#include "server/core/Extension.h"
#include "server/economy/Ledger.h"
#include "server/tables/TableDirectory.h"

#include <memory>
#include <optional>
#include <string>

namespace server {

class Server;

namespace clubs {

// The clubs' commands on the zone: "ClubDetails" and "GetRunningTables" here, the membership,
// join-request and counter commands in their groups. Each answers only a user whose name a
// sign-in proved, and only with what his memberships let him see; every refusal is
// {"status": false, "message": text} (server/clubs/README.md).
class ClubsExtension : public Extension {
public:
    static constexpr const char* kNotSignedIn = ClubGate::kNotSignedIn;
    static constexpr const char* kNotMember = ClubGate::kNotMember;
    static constexpr const char* kUnavailable = ClubGate::kUnavailable;

    // `tables` lists the running tables; the tables' commands open and close them. Chip requests
    // of at most `approvedAtOnce` hundredths are approved as they come (0: none).
    ClubsExtension(std::unique_ptr<ClubStore> store, std::unique_ptr<economy::Ledger> ledger,
                   std::unique_ptr<ChipRequests> chipRequests,
                   std::shared_ptr<tables::TableDirectory> tables, Chips approvedAtOnce = 0);

    // Attaches the clubs on the SQLite file of the accounts to `zone` of `server`; the error
    // names what is missing.
    static std::optional<std::string>
    AttachTo(Server& server, std::shared_ptr<storage::Database> db, const std::string& zone,
             std::shared_ptr<tables::TableDirectory> tables, Chips approvedAtOnce = 0);

    tables::TableDirectory& tables() { return *tables_; }

private:
    void HandleClubDetails(World& world, const ExtensionRequest& request);
    void HandleRunningTables(World& world, const ExtensionRequest& request);
    realtime::Expected<std::string, std::string> Record(const Club& club, std::int64_t asker);
    void Add(ClubCommands commands);

    std::unique_ptr<ClubStore> store_;
    std::unique_ptr<economy::Ledger> ledger_;
    std::unique_ptr<ChipRequests> chipRequests_;
    std::shared_ptr<tables::TableDirectory> tables_;
    ClubGate gate_;
    ClubPlayTotals play_;
    MembershipCommands membership_;
    JoinRequestCommands joinRequests_;
    CounterCommands counter_;
    StatisticsCommands statistics_;
};

} // namespace clubs
} // namespace server
