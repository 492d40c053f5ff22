/*
 * Moves an account's reward mark with a single conditional UPDATE, so the comparison and the write
 * cannot be split by another writer.
 */
#include "server/rewards/SqliteRewardStore.h"

namespace server::rewards {

realtime::Expected<bool, std::string>
SqliteRewardStore::Replace(std::int64_t account, const RewardMark& from, const RewardMark& to) {
    // RETURNING yields a row only when the WHERE clause matched, which is how a replaced mark is
    // told from a stale one.
    auto statement =
        db_->Prepare("UPDATE accounts SET current_day = ?1, bonus_collect_time = ?2 "
                     "WHERE id = ?3 AND current_day = ?4 AND bonus_collect_time = ?5 RETURNING id");
    if (!statement)
        return realtime::MakeUnexpected(statement.error());
    statement->Bind(1, std::int64_t{to.currentDay})
        .Bind(2, to.collectTime)
        .Bind(3, account)
        .Bind(4, std::int64_t{from.currentDay})
        .Bind(5, from.collectTime);
    const auto step = statement->Next();
    if (step == storage::Statement::Step::Error)
        return realtime::MakeUnexpected(statement->errorText());
    const bool replaced = step == storage::Statement::Step::Row;
    // Steps past the returned row to finish the statement, so an error at its end is not reported
    // as success.
    if (replaced && statement->Next() == storage::Statement::Step::Error)
        return realtime::MakeUnexpected(statement->errorText());
    return replaced;
}

} // namespace server::rewards
