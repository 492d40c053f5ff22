#pragma once

#include "realtime/Expected.h"
#include "server/clubs/ClubStore.h"
#include "server/storage/Database.h"
#include "server/tables/TableDirectory.h"
#include "server/tables/TableRooms.h"

#include <memory>
#include <string>

namespace server {

class Server;
class World;

namespace tables {

// The club tables of the accounts' zone: their rooms (`TableRooms`), and "ClubUpdate" pushed to
// a club's online members whenever one of its tables opens or closes.
class TableCommands {
public:
    TableCommands(std::shared_ptr<storage::Database> db, std::string zone,
                  std::shared_ptr<TableDirectory> directory);

    // Puts the tables on `zone` of `server`, the SQLite file of the accounts, and `directory`
    // (the one "GetRunningTables" lists): the tables a previous run left running open
    // again first. The error names what failed.
    static realtime::Expected<std::shared_ptr<TableCommands>, std::string>
    AttachTo(Server& server, std::shared_ptr<storage::Database> db, const std::string& zone,
             std::shared_ptr<TableDirectory> directory);

    TableRooms& rooms() { return rooms_; }

private:
    void ClubChanged(World& world, std::int64_t club);

    std::unique_ptr<clubs::ClubStore> clubs_;
    TableRooms rooms_;
};

} // namespace tables
} // namespace server
