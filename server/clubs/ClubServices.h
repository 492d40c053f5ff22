#pragma once

#include "server/clubs/ChipRequests.h"
#include "server/clubs/ClubGate.h"
#include "server/clubs/ClubPlayTotals.h"
#include "server/clubs/ClubStore.h"
#include "server/core/ExtensionRegistry.h"
#include "server/economy/Ledger.h"
#include "server/tables/TableDirectory.h"

#include <map>
#include <string>

namespace server::clubs {

// What the club commands share; owned by the ClubsExtension, which outlives them.
struct ClubServices {
    ClubStore& store;
    economy::Ledger& ledger;
    tables::TableDirectory& tables;
    ClubGate& gate;
    ClubPlayTotals& play;
    ChipRequests& chipRequests;
    // Chip requests of at most this many hundredths are approved at once (the demo's setting);
    // 0: each waits for the administrator.
    Chips approvedAtOnce = 0;
};

// Command name → handler, as a group of club commands offers them to the extension.
using ClubCommands = std::map<std::string, ExtensionHandler>;

} // namespace server::clubs
