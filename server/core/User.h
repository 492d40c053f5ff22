#pragma once

#include "realtime/DataObject.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace server {

class Connection;
class Room;

// A logged-in user. Logic strand only.
class User {
public:
    // Tells the connection it has logged in.
    User(std::int32_t id, std::string name, std::string zone,
         std::shared_ptr<Connection> connection);

    std::int32_t id() const { return id_; }
    const std::string& name() const { return name_; }
    const std::string& zone() const { return zone_; }
    const std::shared_ptr<Connection>& connection() const { return connection_; }

    // True once the connection has proved this user's name with the account's credentials. A
    // zone login alone proves nothing: every command that touches an account must check this.
    bool authenticated() const { return authenticated_; }
    // Also tells the connection, which the caps for peers without a sign-in then leave alone.
    void MarkAuthenticated();
    // The user is leaving his rooms because his connection went (it dropped, or a new login of
    // his name took over), not because he chose to: a table may keep his seat for a while.
    bool connectionLost() const { return connectionLost_; }
    void MarkConnectionLost() { connectionLost_ = true; }

    const realtime::DataObject& variables() const { return variables_; }
    // The whole set, already checked (World::SetUserVariables checks and applies changes).
    void ReplaceVariables(realtime::DataObject variables) { variables_ = std::move(variables); }

    // Joined rooms, in join order.
    const std::vector<std::shared_ptr<Room>>& rooms() const { return rooms_; }
    bool InRoom(const Room& room) const;
    void AddRoom(std::shared_ptr<Room> room) { rooms_.push_back(std::move(room)); }
    void RemoveRoom(const Room& room);

    std::set<std::string>& groups() { return groups_; }

    // {"i": id, "n": name, "uv": variables}, plus "pid" when a room is given.
    realtime::DataObject Record(const Room* room) const;

private:
    std::int32_t id_;
    std::string name_;
    std::string zone_;
    std::shared_ptr<Connection> connection_;
    bool authenticated_ = false;
    bool connectionLost_ = false;
    realtime::DataObject variables_;
    std::vector<std::shared_ptr<Room>> rooms_;
    std::set<std::string> groups_;
};

} // namespace server
