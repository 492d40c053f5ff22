/*
 * Picks the users in a room whom an audience reaches, asking the audience about each one in turn.
 */
#include "server/rooms/Recipients.h"

#include "server/core/Room.h"
#include "server/core/User.h"

namespace server::rooms {

std::vector<std::shared_ptr<User>>
Recipients(const Room& room, const games::Audience& audience,
           const std::function<bool(const std::string& user)>& dealtIn) {
    std::vector<std::shared_ptr<User>> to;
    if (audience.kind == games::Audience::Kind::Host) {
        return to;
    }
    for (const auto& user : room.users()) {
        // dealtIn is consulted only for a NotDealt audience; for other kinds `dealt` is false and
        // Reaches decides without it.
        const bool dealt =
            audience.kind == games::Audience::Kind::NotDealt && dealtIn(user->name());
        if (audience.Reaches(user->name(), dealt)) {
            to.push_back(user);
        }
    }
    return to;
}

} // namespace server::rooms
