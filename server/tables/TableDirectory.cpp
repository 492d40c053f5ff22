/*
 * Keeps two maps in step: each club's tables by name, and each table name's club. Open and Close
 * write both, so Find and SetPlayers can go from a name to its club and on to the table without
 * checking the second step. A club has an entry just while it has a table.
 */
#include "server/tables/TableDirectory.h"

namespace server::tables {

void TableDirectory::Open(std::int64_t club, RunningTable table) {
    if (const auto found = clubOf_.find(table.name); found != clubOf_.end()) {
        // Without this, a name moving from club 1 to club 2 would stay listed in club 1 too.
        Close(found->second, table.name);
    }
    clubOf_[table.name] = club;
    std::string name = table.name;
    clubs_[club].insert_or_assign(std::move(name), std::move(table));
}

void TableDirectory::Close(std::int64_t club, const std::string& name) {
    const auto found = clubs_.find(club);
    // A name listed under another club erases nothing here, so its clubOf_ entry must stay.
    if (found == clubs_.end() || found->second.erase(name) == 0) {
        return;
    }
    clubOf_.erase(name);
    if (found->second.empty()) {
        clubs_.erase(found);
    }
}

std::vector<RunningTable> TableDirectory::RunningIn(std::int64_t club) const {
    std::vector<RunningTable> tables;
    if (const auto found = clubs_.find(club); found != clubs_.end()) {
        tables.reserve(found->second.size());
        for (const auto& [name, table] : found->second) {
            tables.push_back(table);
        }
    }
    return tables;
}

std::optional<ClubTable> TableDirectory::Find(const std::string& name) const {
    const auto club = clubOf_.find(name);
    if (club == clubOf_.end()) {
        return std::nullopt;
    }
    return ClubTable{club->second, clubs_.at(club->second).at(name)};
}

void TableDirectory::SetPlayers(const std::string& name, int players) {
    if (const auto club = clubOf_.find(name); club != clubOf_.end()) {
        clubs_[club->second][name].currentPlayers = players;
    }
}

} // namespace server::tables
