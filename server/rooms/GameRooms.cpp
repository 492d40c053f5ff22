/*
 * Runs at most one game per room id and passes it requests, arrivals, departures and time. The map
 * of running games is the shared state: Open adds an entry and starts its clock, and End is the
 * one place that removes it. Requests and ticks are both followed by a check whether the game has
 * finished. Games can end during their own callbacks, so entries are looked up by room id again
 * rather than held across calls.
 */
#include "server/rooms/GameRooms.h"

#include "server/core/Room.h"
#include "server/core/User.h"
#include "server/core/World.h"

namespace server::rooms {

GameRooms::GameRooms(const std::vector<std::string>& commands, Refuse refuse,
                     std::shared_ptr<RoomClock> clock)
    : refuse_(std::move(refuse)), clock_(std::move(clock)) {
    for (const auto& command : commands) {
        Handle(command,
               [this](World& world, const ExtensionRequest& request) { Route(world, request); });
    }
}

std::optional<std::string> GameRooms::Open(World& world, const std::shared_ptr<Room>& room,
                                           std::unique_ptr<RoomGame> game) {
    if (!room || room->removed()) {
        return "the room is gone";
    }
    if (running_.contains(room->id())) {
        return "room " + room->name() + " runs a game already";
    }
    const std::int32_t id = room->id();
    // The clock's callback holds only a weak reference, so it does not keep the runner alive, and
    // a tick after the runner is gone does nothing. This needs the runner to be owned by a
    // shared_ptr; otherwise the reference is empty and no tick arrives.
    std::weak_ptr<GameRooms> self = weak_from_this();
    Running running{room, std::move(game), 0};
    running.clock = clock_->Start(world, [self, id](World& at, double seconds) {
        if (auto rooms = self.lock()) {
            rooms->Tick(at, id, seconds);
        }
    });
    // Stored before anyone is greeted, so GameOf already finds the game while it handles its first
    // joins.
    auto& started = running_[id] = std::move(running);
    // Whoever is in the room already gets the table as someone entering it would.
    for (const auto& user : std::vector(room->users())) {
        // The loop walks a copy of the user list, so it is not disturbed if the room's users
        // change meanwhile.
        started.game->OnUserJoined(world, room, user);
    }
    return std::nullopt;
}

void GameRooms::Close(World& world, const Room& room) {
    if (auto it = running_.find(room.id()); it != running_.end()) {
        End(world, it);
    }
}

void GameRooms::CloseAll(World& world) {
    // Takes the first entry afresh each round, because End erases it and a closing game may change
    // the map further.
    while (!running_.empty()) {
        End(world, running_.begin());
    }
}

RoomGame* GameRooms::GameOf(const Room& room) {
    auto it = running_.find(room.id());
    return it == running_.end() ? nullptr : it->second.game.get();
}

void GameRooms::End(World& world, std::map<std::int32_t, Running>::iterator running) {
    // Out of the map first: nothing the game does while closing reaches it again.
    Running ended = std::move(running->second);
    running_.erase(running);
    // The clock stops before the game closes, and the local `ended` keeps game and room alive
    // until Close returns.
    clock_->Stop(world, ended.clock);
    ended.game->Close(world, ended.room);
}

void GameRooms::EndIfFinished(World& world, std::int32_t roomId) {
    auto it = running_.find(roomId);
    if (it == running_.end() || !it->second.game->Finished()) {
        return;
    }
    // Copied out because End destroys the entry, while OnFinished still needs the room.
    const auto room = it->second.room;
    End(world, it);
    OnFinished(world, room);
}

RoomGame* GameRooms::Started(World& world, const std::shared_ptr<Room>& room) {
    if (RoomGame* game = GameOf(*room)) {
        return game;
    }
    auto game = GameFor(world, *room);
    if (!game) {
        return nullptr;
    }
    if (auto error = Open(world, room, std::move(game))) {
        world.Log("room " + room->name() + ": its game did not start: " + *error);
        return nullptr;
    }
    // Looked up again since Open took ownership of the game; null if the game was closed while
    // greeting the room.
    return GameOf(*room);
}

void GameRooms::Route(World& world, const ExtensionRequest& request) {
    RoomGame* game = request.room ? Started(world, request.room) : nullptr;
    // A missing room leaves `game` null, so the room is not dereferenced here.
    if (!game || !request.room->Contains(*request.user)) {
        refuse_(world, request, kNotRunning);
        return;
    }
    game->OnRequest(world, request);
    EndIfFinished(world, request.room->id());
}

void GameRooms::Tick(World& world, std::int32_t roomId, double seconds) {
    auto it = running_.find(roomId);
    if (it == running_.end()) {
        return;
    }
    // A removed room ends its game without OnFinished, which is kept for games that finish by
    // themselves.
    if (it->second.room->removed()) {
        End(world, it);
        return;
    }
    it->second.game->Advance(world, it->second.room, seconds);
    EndIfFinished(world, roomId);
}

void GameRooms::OnUserJoinedRoom(World& world, const std::shared_ptr<User>& user,
                                 const std::shared_ptr<Room>& room) {
    // The early return matters: going on to Started is only for a room without a game, whose Open
    // greets the newcomer along with the rest.
    if (RoomGame* game = GameOf(*room)) {
        game->OnUserJoined(world, room, user);
        return;
    }
    // A game started now greets everyone in the room, the newcomer among them.
    Started(world, room);
}

void GameRooms::OnUserLeftRoom(World& world, const std::shared_ptr<User>& user,
                               const std::shared_ptr<Room>& room) {
    if (RoomGame* game = GameOf(*room)) {
        game->OnUserLeft(world, room, user);
    }
}

} // namespace server::rooms
