/*
 * Runs a zone's Teen Patti rooms from their stored settings to their closing. Attaching first
 * tries to return the stakes of an earlier run and then registers the object as the group's
 * extension. A game is built either from the record a room carries or from a setup passed in
 * directly, and both ways end in MakeRoom, which wires the hooks for player counts, table
 * switching and returned stakes. The clubs, ledger, table store and left stakes are shared by
 * every table made here.
 */
#include "server/rooms/teenpatti/TeenPattiTables.h"

#include "server/clubs/SqliteClubStore.h"
#include "server/core/Room.h"
#include "server/core/Server.h"
#include "server/core/User.h"
#include "server/core/World.h"
#include "server/rooms/teenpatti/ClubTableSetup.h"
#include "server/rooms/teenpatti/TeenPattiRequests.h"
#include "server/rooms/teenpatti/TeenPattiRoom.h"

#include <algorithm>

namespace server::rooms::teenpatti {

// The base is initialised first and may take options.clock, while the directory and rooms are
// moved out later, so each part of options is moved once. The database pointer is copied because
// three stores and this object keep it.
TeenPattiTables::TeenPattiTables(std::shared_ptr<storage::Database> db, Options options)
    : GameRooms(RequestCommands(), &TeenPattiRoom::RefuseAction,
                options.clock ? std::move(options.clock) : std::make_shared<WorldRoomClock>()),
      db_(db), clubs_(std::make_shared<clubs::SqliteClubStore>(db)),
      ledger_(std::make_shared<economy::Ledger>(db)), tableStore_(db),
      directory_(std::move(options.directory)), rooms_(std::move(options.rooms)),
      gpsMetres_(options.gpsMetres) {}

std::optional<std::string> TeenPattiTables::AttachTo(Server& server,
                                                     std::shared_ptr<storage::Database> db,
                                                     const std::string& zone, Options options) {
    auto tables = std::make_shared<TeenPattiTables>(std::move(db), std::move(options));
    std::optional<std::string> error;
    // The lambda writes to locals by reference and the error is read right afterwards, so this
    // relies on Run having finished the work when it returns.
    server.Run([&](World& world) {
        const auto zones = world.ZoneNames();
        // An unknown zone ends here, before any stake has been moved.
        if (std::find(zones.begin(), zones.end(), zone) == zones.end()) {
            error = "Teen Patti tables: the zone " + zone + " does not exist";
            return;
        }
        // Must come before Attach: the next line moves the pointer away, and once attached the
        // rooms could start tables.
        tables->GiveBackLeftStakes(world);
        world.extensions().Attach(zone, kGroup, std::move(tables));
    });
    return error;
}

void TeenPattiTables::GiveBackLeftStakes(World& world) {
    const auto home = [](std::int64_t, std::int64_t club, std::int64_t account) {
        return economy::Place::ClubMember(club, account);
    };
    // A failure is only logged and the tables are attached all the same. The stakes then wait for
    // MakeRoom, which has each new table return its own.
    if (auto error = left_.GiveBack(*db_, *ledger_, LeftStakes::Tables::Club, home,
                                    "cash-out after a restart", "bot chips")) {
        world.Log("Teen Patti tables: the stakes of the last run stay until their tables start: " +
                  *error);
    }
}

std::shared_ptr<TeenPattiTables> TeenPattiTables::Of(World& world, const Room& room) {
    for (const auto& extension : world.extensions().ForRoom(room)) {
        if (auto tables = std::dynamic_pointer_cast<TeenPattiTables>(extension)) {
            return tables;
        }
    }
    return nullptr;
}

std::optional<std::string> TeenPattiTables::OpenIn(World& world, const std::shared_ptr<Room>& room,
                                                   TableSetup setup) {
    // The null test comes first so that a missing room gives the error text below and is never
    // dereferenced.
    auto tables = room ? Of(world, *room) : nullptr;
    if (!tables) {
        return "no Teen Patti tables run the rooms of this room's group";
    }
    return tables->OpenTable(world, room, std::move(setup));
}

std::optional<std::string> TeenPattiTables::OpenTable(World& world,
                                                      const std::shared_ptr<Room>& room,
                                                      TableSetup setup,
                                                      games::TeenPattiTable::SeedSource seeds) {
    // Checked before MakeRoom because building the room already returns left stakes, which unsound
    // settings must not set off.
    if (std::string problem = setup.settings.Problem(); !problem.empty()) {
        return problem;
    }
    const std::string name = room ? room->name() : std::string();
    return Open(world, room, MakeRoom(world, name, std::move(setup), std::move(seeds)));
}

// A room without a record is an ordinary case and gives null silently; every later refusal is
// logged with its reason.
std::unique_ptr<RoomGame> TeenPattiTables::GameFor(World& world, const Room& room) {
    const std::string& record = room.settings().record;
    if (record.empty()) {
        return nullptr;
    }
    const auto refuse = [&](const std::string& why) {
        world.Log("table " + room.name() + " runs no Teen Patti: " + why);
        return nullptr;
    };
    auto table = tables::ParseSettingsRecord(record);
    if (!table) {
        return refuse(table.error());
    }
    // Two layers: the outer one fails when the lookup itself failed, the inner one is empty when
    // no running table has the name. Hence the double dereference below.
    auto id = tableStore_.RunningId(room.name());
    if (!id) {
        return refuse(id.error());
    }
    if (!*id) {
        return refuse("no running table has its name");
    }
    TableSetup setup = ClubTableSetup(*table, **id);
    setup.gpsMetres = gpsMetres_;
    // A record can parse and still hold settings no table can run with, so it passes the same test
    // as in OpenTable.
    if (std::string problem = setup.settings.Problem(); !problem.empty()) {
        return refuse(problem);
    }
    return MakeRoom(world, room.name(), std::move(setup), {});
}

std::unique_ptr<RoomGame> TeenPattiTables::MakeRoom(World& world, const std::string& name,
                                                    TableSetup setup,
                                                    games::TeenPattiTable::SeedSource seeds) {
    TeenPattiRoom::Hooks hooks;
    if (directory_) {
        // Holds its own copies of the directory pointer and the name, as it is called long after
        // this method has returned.
        hooks.seatsChanged = [directory = directory_, name](World&, int players) {
            directory->SetPlayers(name, players);
        };
    }
    // The room dies before its runner: it may hold it.
    hooks.otherTable = [this](World& at, const TeenPattiRoom& from, Chips chips) {
        return OtherTable(at, from, chips);
    };
    // The table id is copied here because setup is moved into the room further down.
    hooks.leftStakes = [this, table = setup.tableId](World& at,
                                                     const User& user) -> std::optional<Chips> {
        // The cheap tests come first, so the club store is asked only while stakes are left and
        // the user is signed in.
        if (!left_.any() || !user.authenticated()) {
            return std::nullopt;
        }
        const auto account = clubs_->AccountOf(user.name());
        if (!account) {
            at.Log("table " + std::to_string(table) + ": " + account.error());
            return std::nullopt;
        }
        return *account ? left_.Take(table, **account) : std::nullopt;
    };
    auto room = std::make_unique<TeenPattiRoom>(std::move(setup), clubs_, ledger_, std::move(hooks),
                                                std::move(seeds));
    room->ReturnLeftStakes(world);
    return room;
}

std::optional<TeenPattiRoom::Target>
TeenPattiTables::OtherTable(World& world, const TeenPattiRoom& from, Chips chips) {
    if (!directory_ || !rooms_) {
        return std::nullopt;
    }
    std::optional<TeenPattiRoom::Target> best;
    // Starts below zero so that an empty table can still be chosen. The comparison is strict, so
    // of tables with 2, 4 and 4 players the first one with 4 wins.
    int most = -1;
    for (const auto& table : directory_->RunningIn(from.setup().club)) {
        auto room = world.FindRoom(rooms_->zone(), table.name);
        // Looking at a table starts its game, even if another table is chosen in the end. The cast
        // gives null for a room that runs some other game.
        auto* game = room ? dynamic_cast<TeenPattiRoom*>(Started(world, room)) : nullptr;
        if (game && game->Accepts(from, chips) && table.currentPlayers > most) {
            most = table.currentPlayers;
            best = TeenPattiRoom::Target{game, room};
        }
    }
    return best;
}

void TeenPattiTables::OnFinished(World& world, const std::shared_ptr<Room>& room) {
    // A table in the directory is closed through rooms_, and a failure there is logged without
    // removing the room here. Other rooms, such as one opened by OpenIn and not listed, are simply
    // removed.
    if (rooms_ && directory_ && directory_->Find(room->name())) {
        if (auto error = rooms_->Close(world, room->name())) {
            world.Log("table " + room->name() + " closed; its row did not: " + *error);
        }
        return;
    }
    world.RemoveRoom(room);
}

} // namespace server::rooms::teenpatti
