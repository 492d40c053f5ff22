#pragma once

#include "realtime/Expected.h"
#include "server/accounts/Account.h"
#include "server/accounts/SqliteDatabase.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace server {

// Accounts in a SQLite file (WAL). The schema is versioned with `PRAGMA user_version` and
// brought up to date step by step when the file is opened. Every value goes through a bound
// parameter. One thread at a time (the server's logic strand).
class AccountStore {
public:
    // The schema this code writes; a file of a newer one is refused rather than damaged.
    static constexpr std::int64_t kSchemaVersion = 1;

    struct CreateError {
        enum class Kind { NameTaken, SocialIdTaken, Storage } kind;
        std::string detail;
    };

    static realtime::Expected<std::unique_ptr<AccountStore>, std::string>
    Open(const std::filesystem::path& file);

    // Stores a new account; fills in id and referral code. Names are unique ignoring ASCII case.
    realtime::Expected<Account, CreateError> Create(Account account);
    std::optional<Account> FindByName(const std::string& username);
    std::optional<Account> FindBySocialId(SignUpType type, const std::string& socialId);
    bool ReferralCodeExists(const std::string& code);
    // Records a successful sign-in: the time and the device it came from.
    std::optional<std::string> RecordLogin(std::int64_t id, const std::string& time,
                                           const std::string& deviceType);

    std::int64_t schemaVersion() { return db_->userVersion(); }
    std::string journalMode() { return db_->journalMode(); }

private:
    explicit AccountStore(std::unique_ptr<SqliteDatabase> db) : db_(std::move(db)) {}
    std::optional<std::string> Migrate();
    std::optional<Account> FindOne(const std::string& where, const std::string& first,
                                   const std::string& second = {});

    std::unique_ptr<SqliteDatabase> db_;
};

} // namespace server
