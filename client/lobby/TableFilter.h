#pragma once

#include "client/lobby/RunningTableData.h"

#include <string>

namespace client {

// Which running tables the lobby lists: a type ("All" or a TableType name; empty before the
// first table answer, which lists nothing but "All" tables), only tables with someone seated,
// only tables with a free seat.
struct TableFilter {
    static constexpr const char* kAll = "All";

    std::string tableType;
    bool isRunning = false;
    bool isFree = false;

    bool Shows(const RunningTableData& table) const;
};

} // namespace client
