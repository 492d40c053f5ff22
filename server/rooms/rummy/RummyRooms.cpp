/*
 * Runs the numbered Rummy rooms of one zone, building the game behind each and leading players to
 * a room with a free seat. AttachTo checks the settings, gives back stakes left by an earlier run,
 * and only then attaches the rooms and registers the find request. That request walks the rooms by
 * number and creates the next one when those before it are full. The games all come from MakeRoom,
 * whether a room is started in the usual way or opened ahead of its players, and they share one
 * ledger and one record of left stakes.
 */
#include "server/rooms/rummy/RummyRooms.h"

#include "server/clubs/SqliteClubStore.h"
#include "server/core/Room.h"
#include "server/core/Server.h"
#include "server/core/World.h"
#include "server/rooms/rummy/RummyRequests.h"

#include <algorithm>
#include <charconv>

namespace server::rooms::rummy {

using realtime::DataObject;

RummyRooms::RummyRooms(std::shared_ptr<storage::Database> db, std::string zone, RummySetup setup,
                       std::shared_ptr<RoomClock> clock)
    : GameRooms(RequestCommands(), &RummyRoom::RefuseAction,
                clock ? std::move(clock) : std::make_shared<WorldRoomClock>()),
      db_(db), ledger_(std::make_shared<economy::Ledger>(std::move(db))), zone_(std::move(zone)),
      setup_(std::move(setup)) {}

std::optional<std::string> RummyRooms::AttachTo(Server& server,
                                                std::shared_ptr<storage::Database> db,
                                                const std::string& zone, RummySetup setup,
                                                std::shared_ptr<RoomClock> clock) {
    // RummyRoom requires sound settings and does not test them itself, so unsound ones are stopped
    // here before anything is attached.
    if (std::string problem = setup.settings.Problem(); !problem.empty()) {
        return "Rummy rooms: " + problem;
    }
    auto rooms =
        std::make_shared<RummyRooms>(std::move(db), zone, std::move(setup), std::move(clock));
    // The function below writes this by reference and it is read right after Run, so the code
    // depends on Run having finished the work when it returns.
    std::optional<std::string> error;
    server.Run([&](World& world) {
        const auto zones = world.ZoneNames();
        if (std::find(zones.begin(), zones.end(), zone) == zones.end()) {
            error = "Rummy rooms: the zone " + zone + " does not exist";
            return;
        }
        rooms->GiveBackLeftStakes(world);
        world.extensions().Attach(zone, kGroup, rooms);
        // The handler holds only a weak pointer, so it does not keep the rooms alive; once they
        // are gone a find request does nothing.
        std::weak_ptr<RummyRooms> weak = rooms;
        world.extensions().Register(zone, "", kFind,
                                    [weak](World& w, const ExtensionRequest& request) {
                                        if (auto self = weak.lock()) {
                                            self->Find(w, request);
                                        }
                                    });
    });
    return error;
}

void RummyRooms::GiveBackLeftStakes(World& world) {
    // Whatever room a stake was left in, it goes home to the account's own balance, so the first
    // two arguments are not used.
    const auto home = [](std::int64_t, std::int64_t, std::int64_t account) {
        return economy::Place::Player(account);
    };
    if (auto error = left_.GiveBack(*db_, *ledger_, LeftStakes::Tables::Rummy, home,
                                    "rummy cash-out after a restart", "rummy bot chips")) {
        // A failure here does not stop the attachment: MakeRoom calls ReturnLeftStakes for each
        // room as its game is made.
        world.Log("Rummy rooms: the stakes of the last run stay until their rooms start: " +
                  *error);
    }
}

std::string RummyRooms::RoomName(std::int64_t number) {
    // Room 1 has the bare name and room 3 the same name followed by " 3". NumberOf reads these
    // back, so the two must change together.
    return number == 1 ? std::string(kFirstRoom)
                       : std::string(kFirstRoom) + " " + std::to_string(number);
}

std::optional<std::int64_t> RummyRooms::NumberOf(const std::string& name) {
    const std::string first = kFirstRoom;
    if (name == first) {
        return 1;
    }
    if (!name.starts_with(first + " ")) {
        return std::nullopt;
    }
    const char* begin = name.data() + first.size() + 1;
    const char* end = name.data() + name.size();
    std::int64_t number = 0;
    // Only the exact form RoomName writes is taken. Nothing after the space gives an error, as in
    // "Name "; "Name 3x" stops before the end; "Name 1" is refused because room 1 has no number in
    // its name.
    const auto [at, error] = std::from_chars(begin, end, number);
    // "Dummy 02" would be a second name of room 2.
    if (error != std::errc() || at != end || number < 2 || *begin == '0') {
        return std::nullopt;
    }
    return number;
}

games::Result<std::shared_ptr<Room>> RummyRooms::RoomWithSeat(World& world) {
    using Found = games::Result<std::shared_ptr<Room>>;
    RoomSettings model;
    // The lowest number wins, so players gather in the first rooms and a gap is filled before
    // later rooms are looked at. If 1 and 2 are full and 3 does not exist, 3 is created with the
    // settings of room 1.
    for (std::int64_t number = 1; number <= kMostRooms; ++number) {
        auto room = world.FindRoom(zone_, RoomName(number));
        if (!room) {
            // Room 1 is the model for all the others, so without it there are no settings to
            // create a room from.
            if (number == 1) {
                return Found::Fail(kAllFull);
            }
            model.name = RoomName(number);
            auto made = world.CreateRoom(zone_, model);
            if (!made) {
                world.Log("Rummy rooms: " + made.error());
                return Found::Fail(kAllFull);
            }
            return made.value();
        }
        if (number == 1) {
            model = room->settings();
        }
        const auto* game = dynamic_cast<RummyRoom*>(GameOf(*room));
        // A room whose game is not there yet counts as having room, since nobody can have taken a
        // seat in it.
        if (!game || game->FreeSeats() > 0) {
            return room;
        }
    }
    return Found::Fail(kAllFull);
}

std::optional<std::string> RummyRooms::OpenRoom(World& world, const std::shared_ptr<Room>& room) {
    auto game = room ? MakeRoom(world, *room) : nullptr;
    if (!game) {
        return "not a Rummy room of this zone";
    }
    // Set while the game is still owned here, as Open takes it over. Without it the table's time
    // would stand still until someone came.
    game->PlayUnwatched();
    return Open(world, room, std::move(game));
}

void RummyRooms::Find(World& world, const ExtensionRequest& request) {
    const auto room = RoomWithSeat(world);
    if (!room) {
        RummyRoom::RefuseAction(world, request, room.error());
        return;
    }
    DataObject answer;
    answer.PutUtfString("room", (*room)->name());
    world.SendExtensionResponse(kFound, answer, request.user, request.room.get());
}

std::unique_ptr<RoomGame> RummyRooms::GameFor(World& world, const Room& room) {
    return MakeRoom(world, room);
}

std::unique_ptr<RummyRoom> RummyRooms::MakeRoom(World& world, const Room& room) {
    const auto number = NumberOf(room.name());
    if (!number) {
        return nullptr;
    }
    RummySetup setup = setup_;
    setup.number = *number;
    // The lookup below shares ownership of the store, so the store lives as long as the room that
    // asks it for accounts.
    auto store = std::make_shared<clubs::SqliteClubStore>(db_);
    auto accountOf =
        [store](const std::string& name) -> games::Result<std::optional<std::int64_t>> {
        auto account = store->AccountOf(name);
        if (!account) {
            return games::Result<std::optional<std::int64_t>>::Fail(account.error());
        }
        return *account;
    };
    auto game = std::make_unique<RummyRoom>(std::move(setup), std::move(accountOf), ledger_);
    // Done before the game is handed out, so that stakes of an earlier run are not mixed with
    // those of newly seated players.
    game->ReturnLeftStakes(world);
    // The room dies before its runner: it may hold it.
    game->TellLeftStakes([this](std::int64_t account) -> std::optional<Chips> {
        return left_.any() ? left_.Take(std::nullopt, account) : std::nullopt;
    });
    return game;
}

} // namespace server::rooms::rummy
