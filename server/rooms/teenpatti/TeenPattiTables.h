#pragma once

#include "server/clubs/ClubStore.h"
#include "server/economy/Ledger.h"
#include "server/rooms/GameRooms.h"
#include "server/rooms/teenpatti/TableSetup.h"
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
// list. Logic strand only.
class TeenPattiTables final : public GameRooms {
public:
    // The room group of table rooms.
    static constexpr const char* kGroup = tables::kTableGroup;

    // `directory`: the running tables' list, or null.
    TeenPattiTables(std::shared_ptr<storage::Database> db,
                    std::shared_ptr<tables::TableDirectory> directory,
                    std::shared_ptr<RoomClock> clock);

    // Attaches the tables to `zone` of `server` on the clubs, tables and ledger of `db`; `clock`
    // null for the world's timers. The error names what is missing.
    static std::optional<std::string> AttachTo(Server& server,
                                               std::shared_ptr<storage::Database> db,
                                               const std::string& zone,
                                               std::shared_ptr<tables::TableDirectory> directory,
                                               std::shared_ptr<RoomClock> clock = nullptr);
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

private:
    // A table whose stakes a previous run left are given back first.
    std::unique_ptr<RoomGame> MakeRoom(World& world, const std::string& name, TableSetup setup,
                                       games::TeenPattiTable::SeedSource seeds);

    std::shared_ptr<clubs::ClubStore> clubs_;
    std::shared_ptr<economy::Ledger> ledger_;
    tables::TableStore tableStore_;
    std::shared_ptr<tables::TableDirectory> directory_;
};

} // namespace server::rooms::teenpatti
