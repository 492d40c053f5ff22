#pragma once

#include "realtime/DataObject.h"
#include "server/core/ExtensionRegistry.h"

#include <memory>
#include <string>

namespace server {
class Room;
class User;
class World;
} // namespace server

namespace server::rooms {

// One answer of a game room: its command and its keys.
struct Response {
    std::string command;
    realtime::DataObject params;
};

// The game behind one room as the runner (GameRooms) drives it: the requests sent to the room,
// who comes and goes, and time. A game decodes its own commands and encodes its own events, and
// answers through the World. Logic strand only.
class RoomGame {
public:
    virtual ~RoomGame() = default;

    // A request sent to this game's room by a user in it. The game acts for `request.user`'s
    // name, never for a name among the keys.
    virtual void OnRequest(World& world, const ExtensionRequest& request) = 0;
    virtual void OnUserJoined(World& world, const std::shared_ptr<Room>& room,
                              const std::shared_ptr<User>& user) = 0;
    virtual void OnUserLeft(World& world, const std::shared_ptr<Room>& room,
                            const std::shared_ptr<User>& user) = 0;
    virtual void Advance(World& world, const std::shared_ptr<Room>& room, double seconds) = 0;
    // The room's game ends: whatever players have on the table goes back to them.
    virtual void Close(World& world, const std::shared_ptr<Room>& room) = 0;
    // Whether the game has come to its end by itself (its table was removed or ran its time):
    // the runner then closes it, asked after each request and tick.
    virtual bool Finished() const { return false; }
};

} // namespace server::rooms
