/*
 * Wraps one prepared SQLite statement from binding through stepping to reading columns. Bind calls
 * chain and only record a failure, which Next and Run report later. The connection is borrowed,
 * for its error state, while the compiled statement is owned and finalized here.
 */
#include "server/storage/Statement.h"

#include <sqlite3.h>

namespace server::storage {

Statement::~Statement() {
    if (statement_) {
        sqlite3_finalize(statement_);
    }
}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), statement_(other.statement_), bindResult_(other.bindResult_) {
    // Leaves the source nothing to finalize, so the statement is released once.
    other.statement_ = nullptr;
}

void Statement::NoteBind(int result) {
    // Keeps the first failure, since later binds may succeed and would hide it.
    if (bindResult_ == SQLITE_OK) {
        bindResult_ = result;
    }
}

Statement& Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's buffer may go away
    // before the step.
    NoteBind(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                               SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
    NoteBind(sqlite3_bind_int64(statement_, index, value));
    return *this;
}

Statement::Step Statement::Next() {
    // Stops before the statement could run with a NULL where the value failed to bind.
    if (bindResult_ != SQLITE_OK) {
        return Step::Error;
    }
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) {
        return Step::Row;
    }
    return result == SQLITE_DONE ? Step::Done : Step::Error;
}

std::optional<std::string> Statement::Run() {
    Step step;
    // Rows are discarded; stepping on to the end lets the statement complete.
    while ((step = Next()) == Step::Row) {
    }
    if (step == Step::Error) {
        return errorText();
    }
    return std::nullopt;
}

Statement& Statement::Reset() {
    // sqlite3_reset repeats the last step's error, which Next reported already.
    sqlite3_reset(statement_);
    // sqlite3_reset keeps bound values, so they are cleared separately.
    sqlite3_clear_bindings(statement_);
    bindResult_ = SQLITE_OK;
    return *this;
}

std::string Statement::Text(int column) const {
    // The text is fetched before its byte count, so the count matches the converted text. A NULL
    // column reads as an empty string.
    const auto* text = sqlite3_column_text(statement_, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                : std::string();
}

std::int64_t Statement::Int(int column) const {
    // A NULL column reads as 0.
    return sqlite3_column_int64(statement_, column);
}

int Statement::errorCode() const {
    // The connection's code belongs to its latest call, so read it before another statement runs
    // there.
    return bindResult_ == SQLITE_OK ? sqlite3_extended_errcode(db_) : bindResult_;
}

std::string Statement::errorText() const {
    return bindResult_ == SQLITE_OK ? std::string(sqlite3_errmsg(db_))
                                    : std::string("cannot bind: ") + sqlite3_errstr(bindResult_);
}

} // namespace server::storage
