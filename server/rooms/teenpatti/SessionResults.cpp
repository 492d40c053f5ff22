/*
 * Keeps running totals of what each user brought to the table and took away, and works out the
 * results from them on request. Entries are never removed, so someone who leaves and returns
 * continues his old figures.
 */
#include "server/rooms/teenpatti/SessionResults.h"

#include <algorithm>
#include <set>

namespace server::rooms::teenpatti {

void SessionResults::BoughtIn(const std::string& user, Chips chips) {
    auto [it, added] = figures_.try_emplace(user);
    if (added) {
        // The size already counts the new entry, so the first user gets 1, and no two users share
        // a number.
        it->second.order = int(figures_.size());
    }
    it->second.buyIn += chips;
}

void SessionResults::CashedOut(const std::string& user, Chips chips) {
    if (const auto it = figures_.find(user); it != figures_.end()) {
        it->second.cashedOut += chips;
    }
}

std::vector<SessionResults::Row>
SessionResults::Rows(const std::vector<std::string>& seats,
                     const std::function<Chips(const std::string&)>& onTable) const {
    std::vector<Row> rows;
    std::set<std::string> seated;
    for (const auto& user : seats) {
        const auto it = figures_.find(user);
        if (user.empty() || it == figures_.end()) {
            continue;
        }
        const Figures& f = it->second;
        // Someone who brought 500 and holds 620 with nothing cashed out has won 120.
        rows.push_back({user, onTable(user) + f.cashedOut - f.buyIn, f.buyIn});
        seated.insert(user);
    }
    // The map runs by name, so those who left are sorted by their order number first.
    std::vector<std::pair<int, Row>> left;
    for (const auto& [user, f] : figures_) {
        if (!seated.contains(user)) {
            left.push_back({f.order, {user, f.cashedOut - f.buyIn, f.buyIn}});
        }
    }
    std::sort(left.begin(), left.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [order, row] : left) {
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace server::rooms::teenpatti
