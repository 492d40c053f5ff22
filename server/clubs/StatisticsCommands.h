#pragma once

#include "server/clubs/ClubServices.h"

namespace server::clubs {

// The manager's statistics of a range of days: "ClubData" (docs/protocol.md, section 13), read
// from the ledger's rows of the club's settled hands.
class StatisticsCommands {
public:
    explicit StatisticsCommands(ClubServices services) : services_(services) {}

    ClubCommands Commands();

private:
    void Between(World& world, const ExtensionRequest& request);

    ClubServices services_;
};

} // namespace server::clubs
