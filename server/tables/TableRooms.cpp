/*
 * Carries a table through its three places in a fixed order. Open writes the row inside a
 * transaction, makes the room, commits, and then lists the table in the directory; Close takes the
 * room and the line away before it closes the row. Reopen rebuilds rooms and lines from the rows
 * still running, reading the settings back from each row's record. The directory decides what
 * Close acts on, so Reopen has to fill it first.
 */
#include "server/tables/TableRooms.h"

#include "server/core/Room.h"
#include "server/core/World.h"
#include "server/storage/Transaction.h"
#include "server/tables/UtcTime.h"

namespace server::tables {

// db_ is declared before store_, so it takes its copy of the pointer before store_ moves it away.
TableRooms::TableRooms(std::shared_ptr<storage::Database> db, std::string zone,
                       std::shared_ptr<TableDirectory> directory)
    : db_(db), store_(std::move(db)), zone_(std::move(zone)), directory_(std::move(directory)) {}

std::optional<std::string> TableRooms::Reopen(World& world) {
    auto rows = store_.Running();
    if (!rows) {
        return rows.error();
    }
    for (const auto& row : *rows) {
        auto entry = ParseSettingsRecord(row.record);
        std::optional<std::string> problem;
        if (!entry) {
            problem = entry.error();
        } else if (auto room = MakeRoom(world, entry->table, row.record); !room) {
            problem = room.error();
        } else {
            // Listed without calling clubChanged_, unlike a table opened by Open.
            directory_->Open(row.club, std::move(entry->table));
            continue;
        }
        world.Log("tables: table " + row.name + " closed, it cannot open again: " + *problem);
        // Without a closing time the row would come back from Running at the next start.
        if (auto error = store_.Close(row.name, UtcNow())) {
            return error;
        }
    }
    return std::nullopt;
}

realtime::Expected<std::shared_ptr<Room>, std::string>
TableRooms::MakeRoom(World& world, const RunningTable& table, const std::string& record) {
    RoomSettings settings;
    settings.name = table.name;
    settings.group = kTableGroup;
    settings.isGame = true;
    settings.maxUsers = table.seats;
    settings.maxSpectators = kSpectators;
    settings.record = record;
    return world.CreateRoom(zone_, std::move(settings));
}

realtime::Expected<std::shared_ptr<Room>, TableRooms::Refusal>
TableRooms::Open(World& world, std::int64_t club, RunningTable table, std::int64_t creator) {
    using Kind = Refusal::Kind;
    if (table.startTime.empty()) {
        table.startTime = UtcNow();
    }
    if (world.FindRoom(zone_, table.name)) {
        return realtime::MakeUnexpected(Refusal{Kind::NameTaken, "room " + table.name + " exists"});
    }
    // The row and the room together: a room that cannot be made takes its row back.
    auto transaction = storage::Transaction::Begin(*db_);
    if (!transaction) {
        return realtime::MakeUnexpected(Refusal{Kind::Failed, transaction.error()});
    }
    // Built after the start time is filled in, as Reopen gets that time from the record.
    const std::string record = SettingsRecord({club, table, creator});
    auto row = store_.Open(club, table.name, record, table.startTime);
    if (!row) {
        const auto kind =
            row.error().kind == TableStore::Error::Kind::NameTaken ? Kind::NameTaken : Kind::Failed;
        return realtime::MakeUnexpected(Refusal{kind, row.error().message});
    }
    auto room = MakeRoom(world, table, record);
    if (!room) {
        return realtime::MakeUnexpected(Refusal{Kind::Failed, room.error()});
    }
    if (auto error = transaction->Commit()) {
        // The transaction covers the row alone, so the room has to be removed by hand.
        world.RemoveRoom(*room);
        return realtime::MakeUnexpected(Refusal{Kind::Failed, std::move(*error)});
    }
    // Listed after the commit, so a refusal needs no undoing here, and before the callback, so
    // that it finds the new table in the directory.
    directory_->Open(club, std::move(table));
    if (clubChanged_) {
        clubChanged_(world, club);
    }
    return std::move(*room);
}

std::optional<std::string> TableRooms::Close(World& world, const std::string& name) {
    const auto listed = directory_->Find(name);
    if (!listed) {
        return std::nullopt;
    }
    world.RemoveRoom(world.FindRoom(zone_, name));
    directory_->Close(listed->club, name);
    // The error is held until the club has been told, since its list has changed either way.
    auto error = store_.Close(name, UtcNow());
    if (clubChanged_) {
        clubChanged_(world, listed->club);
    }
    return error;
}

} // namespace server::tables
