#pragma once

#include "realtime/Expected.h"
#include "server/tables/TableDirectory.h"
#include "server/tables/TableStore.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace server {

class Room;
class World;

namespace tables {

// The room group of every club table: a game attaches its extension there.
inline constexpr const char* kTableGroup = "tables";

// Opens and closes the club tables of one zone. A table is three things kept together: its room
// (group kTableGroup, its settings record as the room's `record`), its row in `club_tables`,
// and its line in the directory that "GetRunningTables" lists. The logic strand only.
class TableRooms {
public:
    // Told after a club's tables changed (the clubs push "ClubUpdate" to its members).
    using ClubChanged = std::function<void(World&, std::int64_t club)>;
    // Watchers a table room takes besides its seats.
    static constexpr std::int32_t kSpectators = 50;

    struct Refusal {
        // NameTaken: a room of the zone has the name already; Failed: the room or the storage
        // failed, `message` says how (for the log).
        enum class Kind { NameTaken, Failed } kind;
        std::string message;
    };

    TableRooms(std::shared_ptr<storage::Database> db, std::string zone,
               std::shared_ptr<TableDirectory> directory);

    void SetClubChanged(ClubChanged changed) { clubChanged_ = std::move(changed); }

    // Opens again, empty, the tables a previous run left running (their rooms went with it),
    // with their settings and start time. Called once before the first table opens. A row whose
    // room cannot be made again is closed and logged; the error is the storage's.
    std::optional<std::string> Reopen(World& world);
    // Opens `table` for `club`, made by the account `creator` (0: by the server); its start
    // time is now when empty. Refused, nothing is kept.
    realtime::Expected<std::shared_ptr<Room>, Refusal>
    Open(World& world, std::int64_t club, RunningTable table, std::int64_t creator = 0);
    // Removes the table's room and line and closes its row; a name no table has is no error.
    // The error is the storage's (the room and line are gone all the same).
    std::optional<std::string> Close(World& world, const std::string& name);

    TableDirectory& directory() { return *directory_; }
    const std::string& zone() const { return zone_; }

private:
    // The room of a table whose row is kept.
    realtime::Expected<std::shared_ptr<Room>, std::string>
    MakeRoom(World& world, const RunningTable& table, const std::string& record);

    std::shared_ptr<storage::Database> db_;
    TableStore store_;
    std::string zone_;
    std::shared_ptr<TableDirectory> directory_;
    ClubChanged clubChanged_;
};

} // namespace tables
} // namespace server
