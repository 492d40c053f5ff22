#pragma once

namespace client {
class MenuManager;
}

namespace client::lobby {

// The manager's club statistics from a start day to today: the totals and the games, with the
// month calendar that picks the start day. Opening it shows today's.
struct StatisticsSection {
    static void Build(MenuManager& menu);
};

} // namespace client::lobby
