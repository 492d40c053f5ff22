#pragma once

#include "server/clubs/ChipRequests.h"
#include "server/economy/Ledger.h"
#include "server/storage/Database.h"

#include <memory>

namespace server::clubs {

// Chip requests in the server's SQLite file (`club_chip_requests`), their approvals minted
// through `ledger`, which works on the same file.
class SqliteChipRequests : public ChipRequests {
public:
    SqliteChipRequests(std::shared_ptr<storage::Database> db, economy::Ledger& ledger)
        : db_(std::move(db)), ledger_(ledger) {}

    realtime::Expected<std::int64_t, std::string>
    Add(std::int64_t club, std::int64_t account, Chips amount, const std::string& time) override;
    realtime::Expected<std::vector<ChipRequest>, std::string> List() override;
    realtime::Expected<ChipApproval, ChipDecisionError>
    Approve(std::int64_t id, const std::string& decidedBy, const std::string& time) override;
    std::optional<ChipDecisionError> Refuse(std::int64_t id, const std::string& decidedBy,
                                            const std::string& reason,
                                            const std::string& time) override;

private:
    // The request `id` while it waits, read under the transaction's write lock.
    realtime::Expected<ChipApproval, ChipDecisionError> Waiting(std::int64_t id);
    std::optional<ChipDecisionError> Mark(std::int64_t id, const char* status,
                                          const std::string& decidedBy, const std::string& reason,
                                          const std::string& time);

    std::shared_ptr<storage::Database> db_;
    economy::Ledger& ledger_;
};

} // namespace server::clubs
