#pragma once

#include "server/tables/RunningTable.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace server::tables {

// The tables running in each club, in memory: a table is listed from its opening until it
// closes. Names are unique across clubs, as room names are in a zone. The logic strand only.
class TableDirectory {
public:
    // Replaces a listed table of the same name, in whichever club it was.
    void Open(std::int64_t club, RunningTable table);
    void Close(std::int64_t club, const std::string& name);
    // The club's tables by name.
    std::vector<RunningTable> RunningIn(std::int64_t club) const;
    // The listed table of that name with its club, or none.
    std::optional<ClubTable> Find(const std::string& name) const;
    // How many players sit at the table now; a table not listed is left alone.
    void SetPlayers(const std::string& name, int players);

private:
    std::map<std::int64_t, std::map<std::string, RunningTable>> clubs_;
    // Name -> club, for finding a table by its room.
    std::map<std::string, std::int64_t> clubOf_;
};

} // namespace server::tables
