#include "server/storage/Transaction.h"

#include "server/storage/Database.h"

namespace server::storage {

realtime::Expected<Transaction, std::string> Transaction::Begin(Database& db) {
    if (db.inTransaction()) {
        return realtime::MakeUnexpected(std::string("a transaction is already open"));
    }
    if (auto error = db.Execute("BEGIN IMMEDIATE")) {
        return realtime::MakeUnexpected("cannot begin a transaction: " + *error);
    }
    return Transaction(db);
}

Transaction::Transaction(Transaction&& other) noexcept : db_(other.db_) {
    other.db_ = nullptr;
}

Transaction::~Transaction() {
    // SQLite may already have rolled back on its own (after some I/O and memory errors); a
    // ROLLBACK then has nothing to undo.
    if (db_ && db_->inTransaction()) {
        db_->Execute("ROLLBACK");
    }
}

std::optional<std::string> Transaction::Commit() {
    if (!db_) {
        return std::string("the transaction is over");
    }
    if (auto error = db_->Execute("COMMIT")) {
        return "cannot commit: " + *error;
    }
    db_ = nullptr;
    return std::nullopt;
}

} // namespace server::storage
