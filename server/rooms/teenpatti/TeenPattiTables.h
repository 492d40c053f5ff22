#pragma once

#include "server/clubs/ClubStore.h"
#include "server/economy/Ledger.h"
#include "server/rooms/GameRooms.h"
#include "server/rooms/LeftStakes.h"
#include "server/rooms/teenpatti/TableSetup.h"
#include "server/rooms/teenpatti/TeenPattiRoom.h"
#include "server/tables/TableDirectory.h"
#include "server/tables/TableRooms.h"
#include "server/tables/TableStore.h"
#include "teenpatti/TeenPattiTable.h"

#include <memory>
#include <optional>
#include <string>

namespace server {
class Server;
namespace storage {
class Database;
}
} // namespace server

namespace server::rooms::teenpatti {

// The Teen Patti tables of a zone: the runner of the rooms of kGroup, each table room running a
// TeenPattiRoom on the server's clubs and ledger. A club table's room (server/tables) starts
// its table from the settings record it carries when someone first joins it or sends it a
// request, its stakes under the table's id; how many sit there goes to the running tables'
// list. At start, before any table runs, the stakes a run that ended without closing its tables
// left go back to the players' club chips in one transaction (LeftStakes: the hands in play
// then are void), and each player hears of it when he enters that table. A player's "switchTable"
// finds him another table of theirs; a table that ends (removed by its creator, out of time) is
// closed as a club table (TableRooms::Close). Logic strand only.
class TeenPattiTables final : public GameRooms {
public:
    // The room group of table rooms.
    static constexpr const char* kGroup = tables::kTableGroup;

    struct Options {
        // The running tables' list, or null.
        std::shared_ptr<tables::TableDirectory> directory;
        // Where club tables open and close, or null (no table closes itself then).
        std::shared_ptr<tables::TableRooms> rooms;
        // Null for the world's timers.
        std::shared_ptr<RoomClock> clock;
        // How near a seated player's location a "gps" table seats nobody else.
        double gpsMetres = kDefaultGpsMetres;
    };
    static constexpr double kDefaultGpsMetres = 100;

    TeenPattiTables(std::shared_ptr<storage::Database> db, Options options);

    // Attaches the tables to `zone` of `server` on the clubs, tables and ledger of `db`. The
    // error names what is missing.
    static std::optional<std::string> AttachTo(Server& server,
                                               std::shared_ptr<storage::Database> db,
                                               const std::string& zone, Options options);
    // The tables that run the rooms of `room`'s zone and group, or null.
    static std::shared_ptr<TeenPattiTables> Of(World& world, const Room& room);
    // Runs a Teen Patti table in `room` (a room of kGroup); why not.
    static std::optional<std::string> OpenIn(World& world, const std::shared_ptr<Room>& room,
                                             TableSetup setup);

    // Runs a table of `setup` in `room`; why not (unsound settings, a room running one).
    std::optional<std::string> OpenTable(World& world, const std::shared_ptr<Room>& room,
                                         TableSetup setup,
                                         games::TeenPattiTable::SeedSource seeds = {});

protected:
    std::unique_ptr<RoomGame> GameFor(World& world, const Room& room) override;
    void OnFinished(World& world, const std::shared_ptr<Room>& room) override;

private:
    // The fullest other running table of the club that takes a player from `from` with
    // `chips`, its game started when nobody has joined it yet.
    std::optional<TeenPattiRoom::Target> OtherTable(World& world, const TeenPattiRoom& from,
                                                    Chips chips);
    // A table whose stakes a previous run left are given back first.
    std::unique_ptr<RoomGame> MakeRoom(World& world, const std::string& name, TableSetup setup,
                                       games::TeenPattiTable::SeedSource seeds);

    // What a crashed run left on the club tables goes back; logs what failed.
    void GiveBackLeftStakes(World& world);

    std::shared_ptr<storage::Database> db_;
    std::shared_ptr<clubs::ClubStore> clubs_;
    std::shared_ptr<economy::Ledger> ledger_;
    LeftStakes left_;
    tables::TableStore tableStore_;
    std::shared_ptr<tables::TableDirectory> directory_;
    std::shared_ptr<tables::TableRooms> rooms_;
    double gpsMetres_;
};

} // namespace server::rooms::teenpatti
