#pragma once

#include "server/core/ExtensionRegistry.h"

#include <map>
#include <memory>
#include <string>

namespace server {

class Room;
class User;
class World;

// Server logic attached to a zone or to one of its room groups (a table game is the extension of
// its tables' group): the commands it answers, and notices of what happens to users. A room
// reaches its extension only through joins and leaves, so a game keeps its own list of who sits
// where. Everything runs on the logic strand; timers come from `World::timers()`.
//
// Notices come after the fact and in the order things happen: a user who leaves, logs out or
// loses his connection while in rooms first leaves each of them, then is logged out or
// disconnected (one or the other, once). A notice that throws is logged; the server goes on.
class Extension {
public:
    virtual ~Extension() = default;

    // Command → handler; "" answers the commands not named.
    const std::map<std::string, ExtensionHandler>& commands() const { return commands_; }

    // For the rooms of its group; an extension of the zone (group "") hears of every room.
    virtual void OnUserJoinedRoom(World&, const std::shared_ptr<User>&,
                                  const std::shared_ptr<Room>&) {}
    virtual void OnUserLeftRoom(World&, const std::shared_ptr<User>&,
                                const std::shared_ptr<Room>&) {}
    // For every user of its zone, once he is out of his rooms: he logged out (or another
    // connection took his name over), or his connection closed while he was logged in.
    virtual void OnUserLoggedOut(World&, const std::shared_ptr<User>&) {}
    virtual void OnUserDisconnected(World&, const std::shared_ptr<User>&) {}

protected:
    // Called while constructing: the registry reads the commands when the extension is attached.
    void Handle(std::string command, ExtensionHandler handler) {
        commands_[std::move(command)] = std::move(handler);
    }

private:
    std::map<std::string, ExtensionHandler> commands_;
};

} // namespace server
