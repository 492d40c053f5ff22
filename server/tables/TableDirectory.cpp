#include "server/tables/TableDirectory.h"

namespace server::tables {

void TableDirectory::Open(std::int64_t club, RunningTable table) {
    std::string name = table.name;
    clubs_[club].insert_or_assign(std::move(name), std::move(table));
}

void TableDirectory::Close(std::int64_t club, const std::string& name) {
    const auto found = clubs_.find(club);
    if (found == clubs_.end()) {
        return;
    }
    found->second.erase(name);
    if (found->second.empty()) {
        clubs_.erase(found);
    }
}

std::vector<RunningTable> TableDirectory::RunningIn(std::int64_t club) const {
    std::vector<RunningTable> tables;
    if (const auto found = clubs_.find(club); found != clubs_.end()) {
        for (const auto& [name, table] : found->second) {
            tables.push_back(table);
        }
    }
    return tables;
}

} // namespace server::tables
