#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace realtime {

class User;

// A room as the client knows it. The user list is filled only while the room is joined.
// Frame loop only.
class Room {
public:
    Room(std::int32_t id, std::string name) : id_(id), name_(std::move(name)) {}

    std::int32_t id() const { return id_; }
    const std::string& name() const { return name_; }
    const std::string& groupId() const { return groupId_; }
    bool isGame() const { return isGame_; }
    bool isPasswordProtected() const { return isPasswordProtected_; }
    bool isJoined() const { return isJoined_; }
    std::int32_t maxUsers() const { return maxUsers_; }
    std::int32_t maxSpectators() const { return maxSpectators_; }
    // From the server's room record; equals the user list's size while joined.
    std::int32_t userCount() const;
    std::int32_t spectatorCount() const;

    // Users in the order they entered.
    const std::vector<std::shared_ptr<User>>& UserList() const { return users_; }
    std::vector<std::shared_ptr<User>> PlayerList() const;
    std::vector<std::shared_ptr<User>> SpectatorList() const;
    bool ContainsUser(std::string_view userName) const {
        return GetUserByName(userName) != nullptr;
    }
    bool ContainsUser(const User& user) const;
    std::shared_ptr<User> GetUserByName(std::string_view userName) const;
    std::shared_ptr<User> GetUserById(std::int32_t userId) const;

    // Updates from the server's records; used by the client.
    void SetProperties(std::string groupId, bool isGame, bool isPasswordProtected,
                       std::int32_t maxUsers, std::int32_t maxSpectators, std::int32_t userCount,
                       std::int32_t spectatorCount);
    void SetJoined(bool joined);
    void AddUser(std::shared_ptr<User> user);
    void RemoveUser(std::int32_t userId);
    void ClearUsers() { users_.clear(); }

private:
    std::int32_t id_;
    std::string name_;
    std::string groupId_;
    bool isGame_ = false;
    bool isPasswordProtected_ = false;
    bool isJoined_ = false;
    std::int32_t maxUsers_ = 0;
    std::int32_t maxSpectators_ = 0;
    std::int32_t userCount_ = 0;
    std::int32_t spectatorCount_ = 0;
    std::vector<std::shared_ptr<User>> users_;
};

} // namespace realtime
