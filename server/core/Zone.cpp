/*
 * Finds a zone's rooms by id in the map or by exact name in a linear scan, and adds rooms and
 * users.
 */
#include "server/core/Zone.h"

#include "server/core/Room.h"
#include "server/core/User.h"

namespace server {

std::shared_ptr<Room> Zone::FindRoom(std::string_view name) const {
    for (const auto& [id, room] : rooms_) {
        if (room->name() == name) {
            return room;
        }
    }
    return nullptr;
}

std::shared_ptr<Room> Zone::FindRoom(std::int32_t id) const {
    auto it = rooms_.find(id);
    return it == rooms_.end() ? nullptr : it->second;
}

void Zone::AddRoom(std::shared_ptr<Room> room) {
    // An id already present keeps its old entry, since emplace does not overwrite.
    rooms_.emplace(room->id(), std::move(room));
}

void Zone::AddUser(std::shared_ptr<User> user) {
    users_.emplace(user->id(), std::move(user));
}

} // namespace server
