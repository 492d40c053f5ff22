#include "server/storage/Database.h"

#include "server/storage/PrivateFiles.h"
#include "server/storage/Transaction.h"

#include <sqlite3.h>

namespace server::storage {
namespace {

// The statement is finalized on return, so no read stays open on the connection when the journal
// mode changes or a step commits. A newly created file reports 0.
realtime::Expected<std::int64_t, std::string> ReadVersion(Database& db) {
    auto statement = db.Prepare("PRAGMA user_version");
    if (!statement) {
        return realtime::MakeUnexpected("cannot read the schema version: " + statement.error());
    }
    if (statement->Next() != Statement::Step::Row) {
        return realtime::MakeUnexpected("cannot read the schema version: " +
                                        statement->errorText());
    }
    return statement->Int(0);
}

// With ten known steps, version 10 passes and 11 is refused.
std::optional<std::string> RefuseNewer(std::int64_t version, std::size_t known) {
    if (version <= static_cast<std::int64_t>(known)) {
        return std::nullopt;
    }
    return "schema version " + std::to_string(version) + " is newer than this server's " +
           std::to_string(known) + "; run a server at least that new, or restore a backup";
}

} // namespace

realtime::Expected<std::shared_ptr<Database>, std::string>
Database::Open(const std::filesystem::path& file, std::span<const Migration> migrations) {
    const auto fail = [&file](const std::string& why) {
        return realtime::MakeUnexpected("database " + file.string() + ": " + why);
    };
    if (auto error = MakePrivateFile(file)) {
        return fail(*error);
    }
    sqlite3* handle = nullptr;
    const int result =
        sqlite3_open_v2(file.c_str(), &handle,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and its message has to
        // be copied before the close frees it. Without a connection only the result code has a
        // text, and closing null does nothing.
        std::string why = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(result);
        sqlite3_close(handle);
        return fail("cannot open: " + why);
    }
    // From here the Database owns the handle, so every later failure return closes it.
    std::shared_ptr<Database> db(new Database(handle, file));
    // Set before the first read, which can already meet another connection's lock.
    sqlite3_busy_timeout(handle, static_cast<int>(kBusyTimeout.count()));
    sqlite3_extended_result_codes(handle, 1);
    // Checked before anything is written, so a newer server's file stays exactly as it was.
    const auto version = ReadVersion(*db);
    if (!version) {
        return fail(version.error());
    }
    if (auto newer = RefuseNewer(*version, migrations.size())) {
        return fail(*newer);
    }
    // FULL: a commit is on disk when it returns, also after a power loss; the chips of the
    // ledger live here, and a lost acknowledged transfer is worse than a slower write.
    if (auto error = db->Execute("PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON; "
                                 "PRAGMA synchronous=FULL;")) {
        return fail("cannot set up: " + *error);
    }
    if (auto error = db->Migrate(migrations)) {
        return fail(*error);
    }
    return db;
}

// Each pass applies one step in its own transaction, then starts over. With ten steps and a file
// at version 8, the passes run migrations[8] and migrations[9], storing 9 and then 10; a third
// pass finds 10 and returns.
std::optional<std::string> Database::Migrate(std::span<const Migration> migrations) {
    for (;;) {
        auto transaction = Transaction::Begin(*this);
        if (!transaction) {
            return transaction.error();
        }
        // Read again under the write lock: another server on the same file may have gone first.
        const auto version = ReadVersion(*this);
        if (!version) {
            return version.error();
        }
        if (auto newer = RefuseNewer(*version, migrations.size())) {
            return newer;
        }
        if (*version == static_cast<std::int64_t>(migrations.size())) {
            return std::nullopt;
        }
        const Migration& step = migrations[static_cast<std::size_t>(*version)];
        const std::string next = std::to_string(*version + 1);
        // The version changes inside the step's transaction: a failed step leaves nothing.
        auto error = Execute(std::string(step.sql));
        if (!error) {
            error = Execute("PRAGMA user_version = " + next);
        }
        if (!error) {
            error = transaction->Commit();
        }
        if (error) {
            return "migration " + next + " (" + std::string(step.name) + ") failed: " + *error;
        }
    }
}

Database::~Database() {
    // The v2 close tolerates statements that outlive this object: SQLite keeps the connection
    // until the last of them is finalized.
    sqlite3_close_v2(db_);
}

realtime::Expected<Statement, std::string> Database::Prepare(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    // The length is passed along, so the view needs no terminating zero. Only the first statement
    // in the text is compiled; several at once belong in Execute.
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) !=
        SQLITE_OK) {
        return realtime::MakeUnexpected(std::string(sqlite3_errmsg(db_)));
    }
    return Statement(db_, statement);
}

std::optional<std::string> Database::Execute(const std::string& sql) {
    char* message = nullptr;
    // Runs the statements in turn and stops at the first that fails. The message is SQLite's own
    // allocation, so it is copied and then released with sqlite3_free.
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        return text;
    }
    return std::nullopt;
}

std::int64_t Database::schemaVersion() {
    const auto version = ReadVersion(*this);
    return version ? *version : -1;
}

std::string Database::journalMode() {
    auto statement = Prepare("PRAGMA journal_mode");
    if (!statement || statement->Next() != Statement::Step::Row) {
        return "";
    }
    return statement->Text(0);
}

std::int64_t Database::synchronous() {
    auto statement = Prepare("PRAGMA synchronous");
    if (!statement || statement->Next() != Statement::Step::Row) {
        return -1;
    }
    return statement->Int(0);
}

std::int64_t Database::lastInsertId() const {
    // An insert made by a trigger does not show here once the trigger ends, so after a new account
    // this is the account's id, not that of its sign-up ledger row. Inserts into WITHOUT ROWID
    // tables are not recorded.
    return sqlite3_last_insert_rowid(db_);
}

bool Database::inTransaction() const {
    // Autocommit is off from BEGIN until COMMIT or ROLLBACK, including a rollback SQLite does
    // itself after certain errors.
    return sqlite3_get_autocommit(db_) == 0;
}

} // namespace server::storage
