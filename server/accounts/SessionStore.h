#pragma once

#include "realtime/Expected.h"
#include "server/storage/Database.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace server {

// The sign-in sessions in the server's database (the "sessions" table of storage::Schema): a
// token's hash, never the token, with its account. Times are seconds since 1970 (UTC). Every
// value goes through a bound parameter; logic strand only. Each call answers its SQLite error
// text, or nothing.
class SessionStore {
public:
    struct Session {
        std::int64_t accountId = 0;
        std::string username;
        bool accountActive = true;
        std::int64_t lastUsed = 0;
    };

    explicit SessionStore(std::shared_ptr<storage::Database> db) : db_(std::move(db)) {}

    std::optional<std::string> Add(const std::string& tokenHash, std::int64_t accountId,
                                   std::int64_t now);
    realtime::Expected<std::optional<Session>, std::string> Find(const std::string& tokenHash);
    std::optional<std::string> Touch(const std::string& tokenHash, std::int64_t now);
    std::optional<std::string> Remove(const std::string& tokenHash);
    // Ends every session last used at or before `cutoff`.
    std::optional<std::string> RemoveUnusedSince(std::int64_t cutoff);
    // Ends the account's sessions but its `count` most recently used.
    std::optional<std::string> KeepNewest(std::int64_t accountId, std::int64_t count);

private:
    std::shared_ptr<storage::Database> db_;
};

} // namespace server
