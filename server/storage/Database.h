#pragma once

#include "realtime/Expected.h"
#include "server/storage/Schema.h"
#include "server/storage/Statement.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace server::storage {

// The server's one SQLite file, readable by the server's user alone, in WAL mode with
// synchronous=FULL and a busy timeout. Its schema version lives in
// the file (`PRAGMA user_version`); opening brings it up to the last migration, each step in its
// own transaction, and refuses a file of a newer version untouched. The stores of every
// aggregate share one Database; one thread at a time (the server's logic strand).
class Database {
public:
    // How long a statement waits for another connection's lock before it fails.
    static constexpr std::chrono::milliseconds kBusyTimeout{2000};

    static realtime::Expected<std::shared_ptr<Database>, std::string>
    Open(const std::filesystem::path& file, std::span<const Migration> migrations = Schema());
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // A bad statement is a programmer mistake; it yields SQLite's error text.
    realtime::Expected<Statement, std::string> Prepare(std::string_view sql);
    // Runs fixed statements that take no values (schema steps, pragmas, transaction control).
    std::optional<std::string> Execute(const std::string& sql);

    // The file's schema version, or -1 when it cannot be read.
    std::int64_t schemaVersion();
    std::string journalMode();
    // PRAGMA synchronous: 2 is FULL; -1 when it cannot be read.
    std::int64_t synchronous();
    std::int64_t lastInsertId() const;
    bool inTransaction() const;
    const std::filesystem::path& file() const { return file_; }

private:
    Database(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}
    std::optional<std::string> Migrate(std::span<const Migration> migrations);

    sqlite3* db_;
    std::filesystem::path file_;
};

} // namespace server::storage
