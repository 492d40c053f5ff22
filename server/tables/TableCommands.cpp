#include "server/tables/TableCommands.h"

#include "server/clubs/ClubUpdates.h"
#include "server/clubs/SqliteClubStore.h"
#include "server/core/Server.h"
#include "server/core/World.h"

#include <algorithm>

namespace server::tables {

TableCommands::TableCommands(std::shared_ptr<storage::Database> db, std::string zone,
                             std::shared_ptr<TableDirectory> directory)
    : clubs_(std::make_unique<clubs::SqliteClubStore>(db)),
      rooms_(db, std::move(zone), std::move(directory)) {
    rooms_.SetClubChanged([this](World& world, std::int64_t club) { ClubChanged(world, club); });
}

realtime::Expected<std::shared_ptr<TableCommands>, std::string>
TableCommands::AttachTo(Server& server, std::shared_ptr<storage::Database> db,
                        const std::string& zone, std::shared_ptr<TableDirectory> directory) {
    auto commands = std::make_shared<TableCommands>(std::move(db), zone, std::move(directory));
    std::optional<std::string> error;
    server.Run([&](World& world) {
        const auto zones = world.ZoneNames();
        if (std::find(zones.begin(), zones.end(), zone) == zones.end()) {
            error = "tables: the zone " + zone + " does not exist";
            return;
        }
        if (auto reopened = commands->rooms_.Reopen(world)) {
            error = "tables: reading the previous run's tables failed: " + *reopened;
        }
    });
    if (error) {
        return realtime::MakeUnexpected(std::move(*error));
    }
    return commands;
}

void TableCommands::ClubChanged(World& world, std::int64_t club) {
    if (auto error = clubs::PushClubUpdate(world, *clubs_, club, rooms_.zone())) {
        world.Log("tables: telling club " + std::to_string(club) +
                  " of its tables failed: " + *error);
    }
}

} // namespace server::tables
