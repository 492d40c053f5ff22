/*
 * Finds the Teen Patti game a room runs and lists the names at its table, in the form TableChat
 * takes as its Seats.
 */
#include "server/rooms/chat/TableSeats.h"

#include "server/rooms/teenpatti/TeenPattiRoom.h"
#include "server/rooms/teenpatti/TeenPattiTables.h"

#include <algorithm>

namespace server::rooms::chat {

std::optional<std::vector<std::string>> TeenPattiSeats(World& world, const Room& room) {
    const auto tables = teenpatti::TeenPattiTables::Of(world, room);
    // A null game and a game of another type both end as null here, and so as "no table".
    const auto* game =
        tables ? dynamic_cast<teenpatti::TeenPattiRoom*>(tables->GameOf(room)) : nullptr;
    if (!game) {
        return std::nullopt;
    }
    auto users = game->table().Info().users;
    // An empty name left in would let an emoji with an empty `sendTo` pass as aimed at a seated
    // player.
    std::erase(users, std::string());
    return users;
}

} // namespace server::rooms::chat
