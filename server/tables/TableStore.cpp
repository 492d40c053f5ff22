/*
 * Reads and writes the rows of `club_tables` through prepared statements. A row without a `closed`
 * time is a running table: Open inserts one, Close sets the time, and Running and RunningId select
 * by its absence. Rows are not deleted here, so a name may stand in several closed rows. Failures
 * come back as values holding the storage's text.
 */
#include "server/tables/TableStore.h"

#include <sqlite3.h>

namespace server::tables {

using realtime::MakeUnexpected;

realtime::Expected<std::int64_t, TableStore::Error> TableStore::Open(std::int64_t club,
                                                                     const std::string& name,
                                                                     const std::string& record,
                                                                     const std::string& time) {
    auto statement = db_->Prepare(
        "INSERT INTO club_tables (club_id, name, record, opened) VALUES (?1, ?2, ?3, ?4)");
    if (!statement) {
        return MakeUnexpected(Error{Error::Kind::Storage, statement.error()});
    }
    statement->Bind(1, club).Bind(2, name).Bind(3, record).Bind(4, time);
    if (auto error = statement->Run()) {
        // SQLite's extended code for a broken UNIQUE rule. Another failure, a broken NOT NULL for
        // example, counts as Storage.
        const auto kind = statement->errorCode() == SQLITE_CONSTRAINT_UNIQUE
                              ? Error::Kind::NameTaken
                              : Error::Kind::Storage;
        return MakeUnexpected(Error{kind, std::move(*error)});
    }
    // Read straight after the insert, because SQLite remembers just the latest insert of a
    // connection.
    return db_->lastInsertId();
}

std::optional<std::string> TableStore::Close(const std::string& name, const std::string& time) {
    // The `closed IS NULL` test keeps the closing times of earlier tables that had the same name.
    auto statement =
        db_->Prepare("UPDATE club_tables SET closed = ?2 WHERE name = ?1 AND closed IS NULL");
    if (!statement) {
        return statement.error();
    }
    statement->Bind(1, name).Bind(2, time);
    return statement->Run();
}

realtime::Expected<std::vector<TableStore::Row>, std::string> TableStore::Running() {
    auto statement = db_->Prepare(
        "SELECT club_id, name, record FROM club_tables WHERE closed IS NULL ORDER BY id");
    if (!statement) {
        return MakeUnexpected(statement.error());
    }
    std::vector<Row> rows;
    while (true) {
        switch (statement->Next()) {
        case storage::Statement::Step::Row:
            // Result columns count from 0, while the bound parameters count from 1.
            rows.push_back({statement->Int(0), statement->Text(1), statement->Text(2)});
            continue;
        case storage::Statement::Step::Done:
            return rows;
        case storage::Statement::Step::Error:
            return MakeUnexpected(statement->errorText());
        }
    }
}

realtime::Expected<std::optional<std::int64_t>, std::string>
TableStore::RunningId(const std::string& name) {
    auto statement = db_->Prepare("SELECT id FROM club_tables WHERE name = ?1 AND closed IS NULL");
    if (!statement) {
        return MakeUnexpected(statement.error());
    }
    statement->Bind(1, name);
    switch (statement->Next()) {
    case storage::Statement::Step::Row:
        return std::optional<std::int64_t>(statement->Int(0));
    case storage::Statement::Step::Done:
        // An empty optional is a successful answer, "no such table"; a storage failure is the
        // Expected's error instead.
        return std::optional<std::int64_t>();
    case storage::Statement::Step::Error:
        break;
    }
    return MakeUnexpected(statement->errorText());
}

} // namespace server::tables
