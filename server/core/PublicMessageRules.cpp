/*
 * Applies the rule set for exactly the room's zone and group; a rule set for the empty group does
 * not extend to the zone's other groups.
 */
#include "server/core/PublicMessageRules.h"

#include "server/core/Room.h"

namespace server {

std::optional<std::string> PublicMessageRules::Check(World& world,
                                                     const std::shared_ptr<User>& from,
                                                     const Room& room,
                                                     const std::string& text) const {
    const auto found = rules_.find({room.zone(), room.group()});
    if (found == rules_.end()) {
        return text;
    }
    return found->second(world, from, room, text);
}

} // namespace server
