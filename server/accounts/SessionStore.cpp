/*
 * Keeps sign-in sessions through short SQL statements, each prepared for one call, bound, run and
 * dropped. The token hash is the key by which a session is found, touched and removed, while the
 * two pruning calls go by last use. Expiry is not judged here: Find also returns sessions long
 * unused, and the caller decides. Writes report only SQLite errors, so changing no row counts as
 * success.
 */
#include "server/accounts/SessionStore.h"

namespace server {

std::optional<std::string> SessionStore::Add(const std::string& tokenHash, std::int64_t accountId,
                                             std::int64_t now) {
    auto statement = db_->Prepare(
        "INSERT INTO sessions (token_hash, account_id, created, last_used) VALUES (?, ?, ?, ?)");
    if (!statement) {
        return statement.error();
    }
    // A new session counts as used at its creation; both times start at now, so the idle sweep
    // does not take it at once.
    return statement->Bind(1, tokenHash).Bind(2, accountId).Bind(3, now).Bind(4, now).Run();
}

realtime::Expected<std::optional<SessionStore::Session>, std::string>
SessionStore::Find(const std::string& tokenHash) {
    // With the inner join, a session whose account row is gone reads as no session.
    auto statement = db_->Prepare("SELECT s.account_id, a.username, a.active_status, s.last_used "
                                  "FROM sessions s JOIN accounts a ON a.id = s.account_id "
                                  "WHERE s.token_hash = ?");
    if (!statement) {
        return realtime::MakeUnexpected(statement.error());
    }
    statement->Bind(1, tokenHash);
    // No row is a good result holding an empty optional; only a failed step leaves the switch and
    // becomes the error.
    switch (statement->Next()) {
    case storage::Statement::Step::Row:
        return std::optional<Session>(Session{statement->Int(0), statement->Text(1),
                                              statement->Int(2) != 0, statement->Int(3)});
    case storage::Statement::Step::Done:
        return std::optional<Session>();
    case storage::Statement::Step::Error:
        break;
    }
    return realtime::MakeUnexpected(statement->errorText());
}

std::optional<std::string> SessionStore::Touch(const std::string& tokenHash, std::int64_t now) {
    auto statement = db_->Prepare("UPDATE sessions SET last_used = ? WHERE token_hash = ?");
    if (!statement) {
        return statement.error();
    }
    return statement->Bind(1, now).Bind(2, tokenHash).Run();
}

std::optional<std::string> SessionStore::Remove(const std::string& tokenHash) {
    auto statement = db_->Prepare("DELETE FROM sessions WHERE token_hash = ?");
    if (!statement) {
        return statement.error();
    }
    return statement->Bind(1, tokenHash).Run();
}

std::optional<std::string> SessionStore::RemoveUnusedSince(std::int64_t cutoff) {
    auto statement = db_->Prepare("DELETE FROM sessions WHERE last_used <= ?");
    if (!statement) {
        return statement.error();
    }
    return statement->Bind(1, cutoff).Run();
}

std::optional<std::string> SessionStore::KeepNewest(std::int64_t accountId, std::int64_t count) {
    // Both uses of ?1 share one bound value. With count 10 and twelve sessions, the subquery lists
    // the ten latest and the other two are deleted. Times are whole seconds, so created settles
    // ties in last_used in favour of the newer session.
    auto statement =
        db_->Prepare("DELETE FROM sessions WHERE account_id = ?1 AND token_hash NOT IN "
                     "(SELECT token_hash FROM sessions WHERE account_id = ?1 "
                     "ORDER BY last_used DESC, created DESC LIMIT ?2)");
    if (!statement) {
        return statement.error();
    }
    return statement->Bind(1, accountId).Bind(2, count).Run();
}

} // namespace server
