#pragma once

#include "server/rewards/RewardStore.h"
#include "server/storage/Database.h"

#include <memory>

namespace server::rewards {

// The reward runs in the accounts table's current_day and bonus_collect_time.
class SqliteRewardStore final : public RewardStore {
public:
    explicit SqliteRewardStore(std::shared_ptr<storage::Database> db) : db_(std::move(db)) {}

    realtime::Expected<bool, std::string> Replace(std::int64_t account, const RewardMark& from,
                                                  const RewardMark& to) override;

private:
    std::shared_ptr<storage::Database> db_;
};

} // namespace server::rewards
