/*
 * Implements AccountStore on a shared SQLite database. An instance comes from Open and holds only
 * the database pointer, so accounts are read afresh on each lookup. FindClash is a check made
 * ahead of time; the result of Create is what settles whether an account could be added.
 */
#pragma once

#include "server/accounts/AccountStore.h"
#include "server/storage/Database.h"

#include <memory>

namespace server {

// The accounts in the server's database (the "accounts" table of storage::Schema). Every value
// goes through a bound parameter.
class SqliteAccountStore final : public AccountStore {
public:
    static realtime::Expected<std::unique_ptr<SqliteAccountStore>, std::string>
    Open(std::shared_ptr<storage::Database> db);

    realtime::Expected<Account, CreateError> Create(Account account) override;
    std::optional<CreateError::Kind> FindClash(const Account& account) override;
    std::optional<Account> FindByName(const std::string& username) override;
    std::optional<Account> FindBySocialId(SignUpType type, const std::string& socialId) override;
    bool ReferralCodeExists(const std::string& code) override;
    std::optional<std::string> RecordLogin(std::int64_t id, const std::string& time,
                                           const std::string& deviceType) override;

private:
    explicit SqliteAccountStore(std::shared_ptr<storage::Database> db) : db_(std::move(db)) {}
    // Runs one SELECT with the given condition; the second value is left out when the condition
    // uses ?1 alone.
    std::optional<Account> FindOne(const std::string& where, const std::string& first,
                                   const std::string& second = {});

    std::shared_ptr<storage::Database> db_;
};

} // namespace server
