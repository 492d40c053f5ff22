#pragma once

#include "server/clubs/ClubServices.h"

namespace server::clubs {

// The manager's counter: "GetClubMemberDetail", "SendOut", "ClaimBack", and the club's
// "TradeRecord" (docs/protocol.md, section 13). Chips move through the ledger, one batch per
// request, between the club's bank and its members' club chips.
class CounterCommands {
public:
    explicit CounterCommands(ClubServices services) : services_(services) {}

    ClubCommands Commands();

private:
    void Members(World& world, const ExtensionRequest& request);
    // From the bank to each named member, or (`sendOut` false) back from each of them.
    void Move(World& world, const ExtensionRequest& request, bool sendOut);
    void Trades(World& world, const ExtensionRequest& request);

    ClubServices services_;
};

} // namespace server::clubs
