#pragma once

#include "realtime/DataObject.h"
#include "server/economy/Ledger.h"
#include "server/storage/Database.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace server::rooms {

// What a run that ended without closing its tables (a crash, a kill) left on them. Chips inside a
// hand move only in the engine's memory until the hand settles, so a stake holds what its player
// had before the hand in play: every such hand is void. At the next start all the stakes of a
// group's tables go back in one Apply (bots' are burned), and each player is told once, when he
// next enters a table of the group. Logic strand only.
class LeftStakes {
public:
    // Club tables have positive ids, Rummy rooms negative ones.
    enum class Tables { Club, Rummy };
    // Where a person's stake on `table` (of `club`, 0 for a Rummy room) goes back to.
    using Home =
        std::function<economy::Place(std::int64_t table, std::int64_t club, std::int64_t account)>;

    // Gives back every stake left on `tables`; the text of what failed (nothing moved then, and
    // each table gives its own back when it starts).
    std::optional<std::string> GiveBack(storage::Database& db, economy::Ledger& ledger,
                                        Tables tables, const Home& home, const std::string& reason,
                                        const std::string& botReason);
    // What went back to `account` from `table`, once; any table of the group when `table` is
    // none (a Rummy player may find another room).
    std::optional<Chips> Take(std::optional<std::int64_t> table, std::int64_t account);
    bool any() const { return !returned_.empty(); }

private:
    // (table, account) -> hundredths given back.
    std::map<std::pair<std::int64_t, std::int64_t>, Chips> returned_;
};

// "HandInterrupted" {"chips": what went back, "message"}: `where` names the place they went.
realtime::DataObject InterruptedNotice(Chips hundredths, const std::string& where);

} // namespace server::rooms
