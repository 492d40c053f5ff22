/*
 * Looks up the player id stored under a room's id, and merges changed variables into the user's
 * own.
 */
#include "realtime/User.h"

#include "realtime/Room.h"

namespace realtime {

std::int32_t User::PlayerId(const Room& room) const {
    auto it = playerIds_.find(room.id());
    return it == playerIds_.end() ? 0 : it->second;
}

std::vector<std::string> User::ApplyVariables(const DataObject& changes) {
    std::vector<std::string> names;
    for (const auto& [name, value] : changes) {
        if (value.IsNull()) {
            variables_.Remove(name);
        } else {
            variables_.Put(name, value);
        }
        // A null for a variable he never had is listed too.
        names.push_back(name);
    }
    return names;
}

} // namespace realtime
