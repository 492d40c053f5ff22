/*
 * Steps a statement to its end and collects what the caller's reader makes of each row; an error
 * part-way drops the rows already collected and returns only the error text.
 */
#pragma once

#include "realtime/Expected.h"
#include "server/storage/Statement.h"

#include <string>
#include <vector>

namespace server::clubs {

// Every row of `statement`, each made by `read`, or the statement's error.
template <class Read>
auto AllRows(storage::Statement& statement, Read read)
    -> realtime::Expected<std::vector<decltype(read(statement))>, std::string> {
    std::vector<decltype(read(statement))> rows;
    while (true) {
        switch (statement.Next()) {
        case storage::Statement::Step::Row:
            rows.push_back(read(statement));
            continue;
        case storage::Statement::Step::Done:
            // A statement without rows gives an empty vector, not an error.
            return rows;
        case storage::Statement::Step::Error:
            return realtime::MakeUnexpected(statement.errorText());
        }
    }
}

} // namespace server::clubs
