#pragma once

#include <optional>
#include <string>
#include <vector>

namespace server {
class Room;
class World;
} // namespace server

namespace server::rooms::chat {

// Who sits at the Teen Patti table of a room (people and bots), or nothing when the room runs
// no table.
std::optional<std::vector<std::string>> TeenPattiSeats(World& world, const Room& room);

} // namespace server::rooms::chat
