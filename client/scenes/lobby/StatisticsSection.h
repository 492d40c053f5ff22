#pragma once

namespace client {
class MenuManager;
}

namespace client::lobby {

// The manager's club statistics from a start day to today: the totals and the games, with the
// month calendar and the day, month and year lists that pick the start day, and the export of
// the range's ledger movements as CSV. Opening it shows today's.
struct StatisticsSection {
    static void Build(MenuManager& menu);
};

} // namespace client::lobby
