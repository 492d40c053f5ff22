#pragma once

#include "realtime/Expected.h"

#include <optional>
#include <string>

namespace server::storage {

class Database;

// A write transaction (BEGIN IMMEDIATE, so it holds the write lock from the start and never
// fails half-way for want of it). It commits only through Commit; leaving its scope otherwise,
// by return or by exception, rolls everything back. Transactions do not nest.
class Transaction {
public:
    static realtime::Expected<Transaction, std::string> Begin(Database& db);
    ~Transaction();
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    Transaction(const Transaction&) = delete;

    // The error text, or nothing once committed. After a failed commit the guard still rolls
    // back when it goes.
    std::optional<std::string> Commit();

private:
    explicit Transaction(Database& db) : db_(&db) {}

    // Null once committed or moved from.
    Database* db_;
};

} // namespace server::storage
