#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace server::storage {

// One prepared statement: bind by position (from 1), step, read columns. Values reach SQL only
// through Bind, never through the statement's text. A position left unbound is NULL.
class Statement {
public:
    enum class Step { Row, Done, Error };

    Statement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;

    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, std::int64_t value);
    // A failed Bind (a position the statement lacks) makes the next step fail with its text.
    Step Next();
    // Runs to the end; the error text, or nothing.
    std::optional<std::string> Run();
    // Back to before its first step with no value bound (NULL everywhere) and no failed bind,
    // so the prepared statement runs again. Also ends the read a statement left at a row holds.
    Statement& Reset();

    std::string Text(int column) const;
    std::int64_t Int(int column) const;
    // The extended result code of the last step (SQLITE_CONSTRAINT_UNIQUE and the like).
    int errorCode() const;
    std::string errorText() const;

private:
    void NoteBind(int result);

    sqlite3* db_;
    sqlite3_stmt* statement_;
    // SQLITE_OK (0), or the result of the first Bind that failed.
    int bindResult_ = 0;
};

} // namespace server::storage
