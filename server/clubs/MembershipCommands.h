#pragma once

#include "server/clubs/ClubServices.h"

namespace server::clubs {

// Joining and leaving clubs: "CreateClub", "ClubRequest", "LeaveClub", "DisbandClub" and
// "ClubAmountRequest" (docs/protocol.md, section 13).
class MembershipCommands {
public:
    // The most clubs one account manages, and the most join requests it has waiting.
    static constexpr std::size_t kClubsManaged = 10;
    static constexpr std::size_t kRequestsWaiting = 20;

    explicit MembershipCommands(ClubServices services) : services_(services) {}

    ClubCommands Commands();

private:
    void Create(World& world, const ExtensionRequest& request);
    void RequestToJoin(World& world, const ExtensionRequest& request);
    void Leave(World& world, const ExtensionRequest& request);
    void Disband(World& world, const ExtensionRequest& request);
    void AskForChips(World& world, const ExtensionRequest& request);

    ClubServices services_;
};

} // namespace server::clubs
