/*
 * Wraps a SQLite connection and its prepared statements so that destructors release both and
 * failures come back as values. Open yields a configured connection, Prepare compiles SQL into a
 * statement tied to it, and the caller then binds, steps and reads columns in that order. Error
 * codes and texts are read from the shared connection, not from the statement, so they must be
 * fetched before another call on that connection replaces them.
 */
#include "server/accounts/SqliteDatabase.h"

#include <sqlite3.h>

namespace server {

SqliteStatement::~SqliteStatement() {
    if (statement_) {
        sqlite3_finalize(statement_);
    }
}

// The source is left with a null handle so that its destructor skips the finalize; otherwise one
// statement would be finalized twice.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db_(other.db_), statement_(other.statement_) {
    other.statement_ = nullptr;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the view may end before the
    // statement is stepped. The length is passed along, so the text needs no terminating zero.
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
    return *this;
}

SqliteStatement::Step SqliteStatement::Next() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) {
        return Step::Row;
    }
    return result == SQLITE_DONE ? Step::Done : Step::Error;
}

std::optional<std::string> SqliteStatement::Run() {
    Step step;
    // Rows are stepped over unread, so a statement that happens to return some still runs to its
    // end.
    while ((step = Next()) == Step::Row) {
    }
    if (step == Step::Error) {
        return errorText();
    }
    return std::nullopt;
}

std::string SqliteStatement::Text(int column) const {
    const auto* text = sqlite3_column_text(statement_, column);
    // A NULL column gives a null pointer and reads as empty text. The byte count is asked for
    // after the text, because fetching the text may convert the value and change its size.
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                : std::string();
}

std::int64_t SqliteStatement::Int(int column) const {
    return sqlite3_column_int64(statement_, column);
}

int SqliteStatement::errorCode() const {
    return sqlite3_extended_errcode(db_);
}

std::string SqliteStatement::errorText() const {
    return sqlite3_errmsg(db_);
}

realtime::Expected<std::unique_ptr<SqliteDatabase>, std::string>
SqliteDatabase::Open(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    const int result =
        sqlite3_open_v2(file.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and it must still be
        // closed. The message belongs to that connection, so it is copied first.
        std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(result);
        sqlite3_close(db);
        return realtime::MakeUnexpected("cannot open " + file.string() + ": " + why);
    }
    std::unique_ptr<SqliteDatabase> database(new SqliteDatabase(db));
    sqlite3_busy_timeout(db, 2000);
    sqlite3_extended_result_codes(db, 1);
    if (auto error = database->Execute("PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON; "
                                       "PRAGMA synchronous=NORMAL;")) {
        return realtime::MakeUnexpected("cannot set up " + file.string() + ": " + *error);
    }
    return database;
}

SqliteDatabase::~SqliteDatabase() {
    // Unlike sqlite3_close, this form puts off the real closing until the last statement still
    // open is finalized.
    sqlite3_close_v2(db_);
}

realtime::Expected<SqliteStatement, std::string> SqliteDatabase::Prepare(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) !=
        SQLITE_OK) {
        return realtime::MakeUnexpected(std::string(sqlite3_errmsg(db_)));
    }
    return SqliteStatement(db_, statement);
}

std::optional<std::string> SqliteDatabase::Execute(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        return text;
    }
    return std::nullopt;
}

std::int64_t SqliteDatabase::userVersion() {
    auto statement = Prepare("PRAGMA user_version");
    if (!statement || statement->Next() != SqliteStatement::Step::Row) {
        // A failure stays distinct from 0, which is what a new file reports.
        return -1;
    }
    return statement->Int(0);
}

std::int64_t SqliteDatabase::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

std::string SqliteDatabase::journalMode() {
    auto statement = Prepare("PRAGMA journal_mode");
    if (!statement || statement->Next() != SqliteStatement::Step::Row) {
        return "";
    }
    return statement->Text(0);
}

} // namespace server
