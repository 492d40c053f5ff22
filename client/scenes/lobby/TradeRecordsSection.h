#pragma once

namespace client {
class MenuManager;
}

namespace client::lobby {

// The club's trade record: the manager sees every transfer, a member his own. Opening it asks
// for the record.
struct TradeRecordsSection {
    static void Build(MenuManager& menu);
};

} // namespace client::lobby
