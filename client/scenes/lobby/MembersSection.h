#pragma once

namespace client {
class MenuManager;
}

namespace client::lobby {

// The manager's member screen: the members tab (one statistic at a time, chosen from a list)
// and the join requests tab with accept and decline. Opening it lists the members.
struct MembersSection {
    static void Build(MenuManager& menu);
};

} // namespace client::lobby
