#pragma once

#include "server/clubs/ClubServices.h"

namespace server::clubs {

// The manager's view of who waits to join: "GetAllClubRequest" and "JoinClub" (accept with
// "join" true, decline with false; docs/protocol.md, section 13).
class JoinRequestCommands {
public:
    explicit JoinRequestCommands(ClubServices services) : services_(services) {}

    ClubCommands Commands();

private:
    void List(World& world, const ExtensionRequest& request);
    void Settle(World& world, const ExtensionRequest& request);

    ClubServices services_;
};

} // namespace server::clubs
