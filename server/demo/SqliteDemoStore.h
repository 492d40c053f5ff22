#pragma once

#include "server/demo/DemoStore.h"
#include "server/storage/Database.h"

#include <memory>

namespace server::demo {

// The demo club in the server's SQLite file: the "demo club" step of the schema, next to the
// accounts, clubs and ledger it refers to.
class SqliteDemoStore : public DemoStore {
public:
    explicit SqliteDemoStore(std::shared_ptr<storage::Database> db) : db_(std::move(db)) {}

    realtime::Expected<DemoClubIds, std::string> FindOrMake(const DemoClubPlan& plan) override;
    std::optional<std::string> JoinNewcomers(const DemoClubIds& ids,
                                             const std::string& time) override;
    realtime::Expected<bool, std::string> BankMinted(std::int64_t club) override;
    realtime::Expected<bool, std::string> GotStartingChips(std::int64_t club,
                                                           std::int64_t account) override;
    realtime::Expected<std::vector<std::int64_t>, std::string>
    MembersWithoutStartingChips(std::int64_t club) override;

private:
    realtime::Expected<std::optional<DemoClubIds>, std::string> Find();
    realtime::Expected<DemoClubIds, std::string> Make(const DemoClubPlan& plan);
    // Whether the statement, its values bound, yields a row.
    static realtime::Expected<bool, std::string> Exists(storage::Statement& statement);

    std::shared_ptr<storage::Database> db_;
};

} // namespace server::demo
