#pragma once

#include "realtime/DataObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace server {

class Extension;
class Room;
class User;
class World;

// One extension request as a handler sees it.
struct ExtensionRequest {
    std::shared_ptr<User> user;
    std::string command;
    std::shared_ptr<const realtime::DataObject> params;
    // The room it was sent to, or null for the zone.
    std::shared_ptr<Room> room;
};

// Answers go out through the World (to the user, a room, or a list of users). A handler that
// throws makes the server answer the user with an error; the server goes on.
using ExtensionHandler = std::function<void(World&, const ExtensionRequest&)>;

// Handlers by zone, room group and command, and the extensions that hear about users. A request
// to a room looks for (zone, the room's group, command), then (zone, group, any command), then
// the zone's own handlers; a request to the zone looks only at the zone's own: (zone, "",
// command), then (zone, "", any command). Logic strand only.
class ExtensionRegistry {
public:
    // An empty `group` registers for the zone level; an empty `command` for every command.
    void Register(const std::string& zone, const std::string& group, const std::string& command,
                  ExtensionHandler handler);
    void Unregister(const std::string& zone, const std::string& group, const std::string& command);
    // The handler for a request, or nullptr.
    const ExtensionHandler* Find(const std::string& zone, const std::string* roomGroup,
                                 const std::string& command) const;

    // Registers the extension's commands at (zone, group) and lets it hear about users there.
    // One extension per (zone, group): attaching another detaches the first.
    void Attach(const std::string& zone, const std::string& group,
                std::shared_ptr<Extension> extension);
    // Removes the extension of (zone, group) and its commands; it hears nothing more.
    void Detach(const std::string& zone, const std::string& group);
    // Who hears about a room: its group's extension, then its zone's.
    std::vector<std::shared_ptr<Extension>> ForRoom(const Room& room) const;
    // Who hears about a user of the zone: every extension attached in it.
    std::vector<std::shared_ptr<Extension>> ForZone(const std::string& zone) const;

private:
    const ExtensionHandler* Exact(const std::string& zone, const std::string& group,
                                  const std::string& command) const;

    std::map<std::tuple<std::string, std::string, std::string>, ExtensionHandler> handlers_;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<Extension>> extensions_;
};

} // namespace server
