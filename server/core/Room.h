#pragma once

#include "realtime/DataObject.h"
#include "server/core/ServerConfig.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace server {

class User;

// A room of a zone. Player ids in a game room are 1..maxUsers (lowest free first), spectators
// have -1; in any other room every user has 0. Logic strand only.
class Room {
public:
    Room(std::int32_t id, std::string zone, RoomSettings settings)
        : id_(id), zone_(std::move(zone)), settings_(std::move(settings)) {}

    std::int32_t id() const { return id_; }
    const std::string& name() const { return settings_.name; }
    const std::string& zone() const { return zone_; }
    const std::string& group() const { return settings_.group; }
    const RoomSettings& settings() const { return settings_; }
    bool isGame() const { return settings_.isGame; }
    bool removed() const { return removed_; }
    void MarkRemoved() { removed_ = true; }

    const std::vector<std::shared_ptr<User>>& users() const { return users_; }
    bool Contains(const User& user) const;
    std::int32_t PlayerIdOf(const User& user) const;
    std::int32_t playerCount() const;
    std::int32_t spectatorCount() const;
    // The lowest free player id, or 0 when every seat is taken.
    std::int32_t FreePlayerId() const;

    void Add(std::shared_ptr<User> user, std::int32_t playerId);
    void Remove(const User& user);
    void SetPlayerId(const User& user, std::int32_t playerId);

    // The room record; with the user list when `withUsers`.
    realtime::DataObject Record(bool withUsers) const;

private:
    std::int32_t id_;
    std::string zone_;
    RoomSettings settings_;
    bool removed_ = false;
    std::vector<std::shared_ptr<User>> users_;
    std::map<std::int32_t, std::int32_t> playerIds_;
};

} // namespace server
