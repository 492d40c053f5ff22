#pragma once

#include "realtime/Expected.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

// One prepared statement: bind by position (from 1), step, read columns. Values only ever reach
// SQL through Bind, never through the statement's text.
class SqliteStatement {
public:
    enum class Step { Row, Done, Error };

    SqliteStatement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&&) = delete;
    SqliteStatement(const SqliteStatement&) = delete;

    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& Bind(int index, std::int64_t value);
    Step Next();
    // Runs to the end; the error text, or nothing.
    std::optional<std::string> Run();

    std::string Text(int column) const;
    std::int64_t Int(int column) const;
    // The extended result code of the last step (SQLITE_CONSTRAINT_UNIQUE and the like).
    int errorCode() const;
    std::string errorText() const;

private:
    sqlite3* db_;
    sqlite3_stmt* statement_;
};

// A SQLite file opened in WAL mode. One thread at a time.
class SqliteDatabase {
public:
    static realtime::Expected<std::unique_ptr<SqliteDatabase>, std::string>
    Open(const std::filesystem::path& file);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // A bad statement is a programmer mistake; it yields SQLite's error text.
    realtime::Expected<SqliteStatement, std::string> Prepare(std::string_view sql);
    // Runs statements that take no values (schema, pragmas, transactions).
    std::optional<std::string> Execute(const std::string& sql);

    std::int64_t userVersion();
    std::int64_t lastInsertId() const;
    std::string journalMode();

private:
    explicit SqliteDatabase(sqlite3* db) : db_(db) {}

    sqlite3* db_;
};

} // namespace server
