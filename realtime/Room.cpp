/*
 * Keeps a local picture of a room in two layers: counts copied from a record by SetProperties, and
 * a list of users kept up by AddUser and RemoveUser. The joined flag decides which layer answers
 * the count queries. Players and spectators are not stored apart; each query asks every listed
 * user for its role in this room.
 */
#include "realtime/Room.h"

#include "realtime/User.h"

#include <algorithm>

namespace realtime {

std::int32_t Room::userCount() const {
    // With a recorded count of 5, SetJoined(true) makes this 0 until users are added;
    // SetJoined(false) brings back the 5.
    return isJoined_ ? static_cast<std::int32_t>(users_.size()) : userCount_;
}

std::int32_t Room::spectatorCount() const {
    // Builds a temporary list on each call while joined, so the cost grows with the number of
    // users.
    return isJoined_ ? static_cast<std::int32_t>(SpectatorList().size()) : spectatorCount_;
}

std::vector<std::shared_ptr<User>> Room::PlayerList() const {
    std::vector<std::shared_ptr<User>> players;
    for (const auto& user : users_) {
        if (user->IsPlayerInRoom(*this)) {
            players.push_back(user);
        }
    }
    return players;
}

std::vector<std::shared_ptr<User>> Room::SpectatorList() const {
    std::vector<std::shared_ptr<User>> spectators;
    for (const auto& user : users_) {
        if (user->IsSpectatorInRoom(*this)) {
            spectators.push_back(user);
        }
    }
    return spectators;
}

bool Room::ContainsUser(const User& user) const {
    // Compares ids, not pointers, so a different User object with the same id counts as present.
    return GetUserById(user.id()) != nullptr;
}

std::shared_ptr<User> Room::GetUserByName(std::string_view userName) const {
    auto it = std::find_if(users_.begin(), users_.end(),
                           [&](const auto& user) { return user->name() == userName; });
    return it == users_.end() ? nullptr : *it;
}

std::shared_ptr<User> Room::GetUserById(std::int32_t userId) const {
    auto it = std::find_if(users_.begin(), users_.end(),
                           [&](const auto& user) { return user->id() == userId; });
    return it == users_.end() ? nullptr : *it;
}

void Room::SetProperties(std::string groupId, bool isGame, bool isPasswordProtected,
                         std::int32_t maxUsers, std::int32_t maxSpectators, std::int32_t userCount,
                         std::int32_t spectatorCount) {
    groupId_ = std::move(groupId);
    isGame_ = isGame;
    isPasswordProtected_ = isPasswordProtected;
    maxUsers_ = maxUsers;
    maxSpectators_ = maxSpectators;
    userCount_ = userCount;
    spectatorCount_ = spectatorCount;
}

// Joining does not fill the list, and leaving drops this room's references to its users. The
// recorded counts stay untouched either way.
void Room::SetJoined(bool joined) {
    isJoined_ = joined;
    if (!joined) {
        users_.clear();
    }
}

void Room::AddUser(std::shared_ptr<User> user) {
    // A second user with a known id is dropped and the first object stays, keeping ids unique in
    // the list. The pointer must not be null, as it is dereferenced here.
    if (!GetUserById(user->id())) {
        users_.push_back(std::move(user));
    }
}

void Room::RemoveUser(std::int32_t userId) {
    std::erase_if(users_, [userId](const auto& user) { return user->id() == userId; });
}

} // namespace realtime
