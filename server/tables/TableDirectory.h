#pragma once

#include "server/tables/RunningTable.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace server::tables {

// The tables running in each club, in memory: a table is listed from its opening until it
// closes, and a restart closes them all. The logic strand only.
class TableDirectory {
public:
    // Replaces a listed table of the same name.
    void Open(std::int64_t club, RunningTable table);
    void Close(std::int64_t club, const std::string& name);
    // The club's tables by name.
    std::vector<RunningTable> RunningIn(std::int64_t club) const;

private:
    std::map<std::int64_t, std::map<std::string, RunningTable>> clubs_;
};

} // namespace server::tables
