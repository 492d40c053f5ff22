#pragma once

#include "server/core/Extension.h"
#include "server/rooms/RoomClock.h"
#include "server/rooms/RoomGame.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server::rooms {

// The runner of a group's game rooms: attached to (zone, group), it keeps one RoomGame per room
// that runs one, hands each request sent to such a room to that room's game (so that no request
// reaches another room's table), tells the game who joins and leaves, and gives it time from its
// RoomClock. A room's game starts with Open, or with the first join or request when GameFor
// makes one; it closes with Close, or when its room is removed. Logic strand only.
class GameRooms : public Extension, public std::enable_shared_from_this<GameRooms> {
public:
    // How the games of this group refuse a request, e.g. a request to a room that runs none.
    using Refuse = std::function<void(World&, const ExtensionRequest&, const std::string& text)>;

    static constexpr const char* kNotRunning = "This table is not running";

    // `commands`: every request the group's games answer.
    GameRooms(const std::vector<std::string>& commands, Refuse refuse,
              std::shared_ptr<RoomClock> clock);

    // Runs `game` in `room` from now on; why not when the room is gone or runs one already.
    std::optional<std::string> Open(World& world, const std::shared_ptr<Room>& room,
                                    std::unique_ptr<RoomGame> game);
    // Ends the room's game, if it runs one: the players get back what they have on the table.
    void Close(World& world, const Room& room);
    void CloseAll(World& world);
    // The room's game, or null; for as long as the call that asks.
    RoomGame* GameOf(const Room& room);

    void OnUserJoinedRoom(World& world, const std::shared_ptr<User>& user,
                          const std::shared_ptr<Room>& room) override;
    void OnUserLeftRoom(World& world, const std::shared_ptr<User>& user,
                        const std::shared_ptr<Room>& room) override;

protected:
    // The game for a room of the group that runs none yet, as its maker's record says, or null;
    // asked when someone joins the room or sends it a request.
    virtual std::unique_ptr<RoomGame> GameFor(World&, const Room&) { return nullptr; }
    // A game that finished by itself has been closed; what becomes of its room is the group's.
    virtual void OnFinished(World&, const std::shared_ptr<Room>&) {}
    // The room's game, started now when GameFor makes one; or null.
    RoomGame* Started(World& world, const std::shared_ptr<Room>& room);

private:
    struct Running {
        std::shared_ptr<Room> room;
        std::unique_ptr<RoomGame> game;
        RoomClock::Id clock = 0;
    };

    void Route(World& world, const ExtensionRequest& request);
    void Tick(World& world, std::int32_t roomId, double seconds);
    void End(World& world, std::map<std::int32_t, Running>::iterator running);
    // Closes the room's game when it finished by itself, then tells OnFinished.
    void EndIfFinished(World& world, std::int32_t roomId);

    Refuse refuse_;
    std::shared_ptr<RoomClock> clock_;
    std::map<std::int32_t, Running> running_;
};

} // namespace server::rooms
