/*
 * Tracks who is in a room in two containers that must agree: the users in the order they were
 * added, and a map from user id to player id. Add and Remove change both, while SetPlayerId
 * changes only the map. The sign of a player id tells the roles apart, and the counts and the room
 * record are worked out from it on demand.
 */
#include "server/core/Room.h"

#include "realtime/DataArray.h"
#include "realtime/Protocol.h"
#include "server/core/User.h"

#include <algorithm>

namespace server {

bool Room::Contains(const User& user) const {
    return playerIds_.contains(user.id());
}

// 0 is returned for a user who is not in the room as well as for a member whose id is 0; Contains
// tells the two apart.
std::int32_t Room::PlayerIdOf(const User& user) const {
    auto it = playerIds_.find(user.id());
    return it == playerIds_.end() ? 0 : it->second;
}

std::int32_t Room::playerCount() const {
    return static_cast<std::int32_t>(std::count_if(
        playerIds_.begin(), playerIds_.end(), [](const auto& entry) { return entry.second > 0; }));
}

std::int32_t Room::spectatorCount() const {
    return static_cast<std::int32_t>(std::count_if(
        playerIds_.begin(), playerIds_.end(), [](const auto& entry) { return entry.second < 0; }));
}

// Tries the ids from 1 upwards: with 1 and 3 taken and maxUsers 4 it gives 2. Spectators' negative
// ids never match, so they take up no seat.
std::int32_t Room::FreePlayerId() const {
    for (std::int32_t id = 1; id <= settings_.maxUsers; ++id) {
        bool taken = std::any_of(playerIds_.begin(), playerIds_.end(),
                                 [id](const auto& entry) { return entry.second == id; });
        if (!taken) {
            return id;
        }
    }
    return 0;
}

void Room::Add(std::shared_ptr<User> user, std::int32_t playerId) {
    // The id is read before the pointer is moved away on the next line.
    playerIds_[user->id()] = playerId;
    users_.push_back(std::move(user));
}

void Room::Remove(const User& user) {
    playerIds_.erase(user.id());
    std::erase_if(users_, [&](const auto& member) { return member.get() == &user; });
}

// Meant for a user already added: for anyone else this would create a map entry with no matching
// entry in the user list.
void Room::SetPlayerId(const User& user, std::int32_t playerId) {
    playerIds_[user.id()] = playerId;
}

realtime::DataObject Room::Record(bool withUsers) const {
    namespace key = realtime::key;
    realtime::DataObject record;
    record.PutInt(key::id, id_);
    record.PutUtfString(key::name, settings_.name);
    record.PutUtfString(key::group, settings_.group);
    record.PutBool(key::isGame, settings_.isGame);
    // Only whether a password is set goes into the record, not the password.
    record.PutBool(key::hasPassword, !settings_.password.empty());
    record.PutInt(key::maxUsers, settings_.maxUsers);
    record.PutInt(key::maxSpectators, settings_.maxSpectators);
    // Counts everyone in the room, spectators included.
    record.PutInt(key::userCount, static_cast<std::int32_t>(users_.size()));
    record.PutInt(key::spectatorCount, spectatorCount());
    if (withUsers) {
        realtime::DataArray list;
        for (const auto& user : users_) {
            list.AddDataObject(user->Record(this));
        }
        record.PutDataArray(key::userList, std::move(list));
    }
    return record;
}

} // namespace server
