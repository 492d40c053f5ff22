#pragma once

#include "server/economy/Ledger.h"
#include "server/rooms/GameRooms.h"
#include "server/rooms/LeftStakes.h"
#include "server/rooms/rummy/RummyRoom.h"
#include "server/rooms/rummy/RummySetup.h"

#include <memory>
#include <optional>
#include <string>

namespace server {
class Server;
namespace storage {
class Database;
}
} // namespace server

namespace server::rooms::rummy {

// The Rummy rooms of a zone: the runner of the rooms of kGroup, each running a RummyRoom on the
// server's accounts and ledger, and the zone's "FindRummyRoom", which answers a room with a seat
// for the asking player, opening the next one ("Dummy 2", "Dummy 3", ...) when all are taken.
// A room named kFirstRoom or "kFirstRoom N" plays `setup` under number N (1 for the first).
// At start, the stakes a run that ended without closing its rooms left go back to the players'
// balances in one transaction (LeftStakes), and each player hears of it in the next room he
// enters. Logic strand only.
class RummyRooms final : public GameRooms {
public:
    static constexpr const char* kGroup = "rummy";
    static constexpr const char* kFirstRoom = "Dummy";
    static constexpr const char* kFind = "FindRummyRoom";
    static constexpr const char* kFound = "RummyRoom";
    static constexpr int kMostRooms = 1000;
    static constexpr const char* kAllFull = "Every Rummy table is full, try again later";

    RummyRooms(std::shared_ptr<storage::Database> db, std::string zone, RummySetup setup,
               std::shared_ptr<RoomClock> clock);

    // Attaches the rooms to `zone` of `server` on the accounts and ledger of `db`; `clock` null
    // for the world's timers. The error names what is missing.
    static std::optional<std::string> AttachTo(Server& server,
                                               std::shared_ptr<storage::Database> db,
                                               const std::string& zone, RummySetup setup,
                                               std::shared_ptr<RoomClock> clock = nullptr);
    // The name of room number `number`.
    static std::string RoomName(std::int64_t number);
    // The room's number, or none when its name is not one of the rooms'.
    static std::optional<std::int64_t> NumberOf(const std::string& name);

    // Starts `room`'s game before anyone comes, its bots playing from now on, watched or not;
    // why not.
    std::optional<std::string> OpenRoom(World& world, const std::shared_ptr<Room>& room);
    // The room with a seat free for one more player, opened when none has; or the refusal.
    games::Result<std::shared_ptr<Room>> RoomWithSeat(World& world);

protected:
    std::unique_ptr<RoomGame> GameFor(World& world, const Room& room) override;

private:
    void Find(World& world, const ExtensionRequest& request);
    std::unique_ptr<RummyRoom> MakeRoom(World& world, const Room& room);
    // What a crashed run left on the rooms goes back; logs what failed.
    void GiveBackLeftStakes(World& world);

    std::shared_ptr<storage::Database> db_;
    std::shared_ptr<economy::Ledger> ledger_;
    std::string zone_;
    RummySetup setup_;
    LeftStakes left_;
};

} // namespace server::rooms::rummy
