/*
 * Tells the members of a club who are online that something in it changed, sending only the club's
 * id. Members are read from the store on each call and then matched with the users logged in, so
 * someone whose membership ended before the call is not told. When nobody matches, nothing is sent
 * and the call still succeeds.
 */
#include "server/clubs/ClubUpdates.h"

#include "server/core/User.h"
#include "server/core/World.h"

#include <memory>
#include <vector>

namespace server::clubs {

std::optional<std::string> PushClubUpdate(World& world, ClubStore& store, std::int64_t club,
                                          const std::string& zone) {
    auto members = store.MembersOf(club);
    if (!members) {
        return members.error();
    }
    std::vector<std::shared_ptr<User>> online;
    for (const ClubMember& member : *members) {
        // Only the name's proved owner: someone logged in under it without a sign-in is not him.
        if (auto user = world.FindUser(member.username);
            user && user->authenticated() && user->zone() == zone) {
            online.push_back(std::move(user));
        }
    }
    if (!online.empty()) {
        realtime::DataObject update;
        update.PutUtfString("clubId", std::to_string(club));
        world.SendExtensionResponse(kClubUpdate, update, online, nullptr);
    }
    return std::nullopt;
}

} // namespace server::clubs
