#pragma once

#include "realtime/DataObject.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace realtime {

class Room;

// A user as the client knows him: name, id, variables and his player id in each joined room
// (greater than 0: player, -1: spectator, 0: neither, as in a room that is not a game room).
// Frame loop only.
class User {
public:
    User(std::int32_t id, std::string name, bool isItMe)
        : id_(id), name_(std::move(name)), isItMe_(isItMe) {}

    std::int32_t id() const { return id_; }
    const std::string& name() const { return name_; }
    bool isItMe() const { return isItMe_; }

    std::int32_t PlayerId(const Room& room) const;
    bool IsPlayerInRoom(const Room& room) const { return PlayerId(room) > 0; }
    bool IsSpectatorInRoom(const Room& room) const { return PlayerId(room) < 0; }

    const DataObject& variables() const { return variables_; }
    // The variable's value, or nullptr when the user has no such variable.
    const DataValue* GetVariable(std::string_view name) const { return variables_.Find(name); }
    bool ContainsVariable(std::string_view name) const { return variables_.ContainsKey(name); }

    // Applies changed variables (a null value removes one); returns the changed names.
    std::vector<std::string> ApplyVariables(const DataObject& changes);
    void SetPlayerId(std::int32_t roomId, std::int32_t playerId) { playerIds_[roomId] = playerId; }
    void ForgetRoom(std::int32_t roomId) { playerIds_.erase(roomId); }
    bool InAnyRoom() const { return !playerIds_.empty(); }

private:
    std::int32_t id_;
    std::string name_;
    bool isItMe_;
    DataObject variables_;
    std::map<std::int32_t, std::int32_t> playerIds_;
};

} // namespace realtime
