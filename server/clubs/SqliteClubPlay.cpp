#include "server/clubs/ClubTime.h"
#include "server/clubs/SqliteClubStore.h"
#include "server/clubs/SqliteRows.h"

namespace server::clubs {
namespace {

using realtime::MakeUnexpected;

// The settled hands' rows of the club's tables, for the queries below: ?1 the club, ?2 and ?3
// the time they start at and the time they end before, ?4 the pattern of the times they send, ?5
// and ?6 the ledger rows after which and up to which. A read of all rows goes through the ledger's
// index by table; a read of the rows since the last one by the rows' ids, which the unary "+" makes
// the planner take, so that it costs what was written since. The "+" on from_kind keeps the index
// by place out of both.
std::string Hands(bool sinceLastRead) {
    const std::string by = sinceLastRead ? "+" : "";
    return "WITH played_tables (id) AS (SELECT id FROM club_tables WHERE club_id = ?1), "
           "hands AS (SELECT l.* FROM chip_ledger l JOIN played_tables t ON " +
           by +
           "l.table_id = t.id WHERE l.hand_id IS NOT NULL AND +l.from_kind = 'stake' "
           "AND l.id > ?5 AND l.id <= ?6 AND " +
           by + "l.time >= ?2 AND " + by + "l.time < ?3) ";
}

// Per player: hands, winnings, fees and the last hand's time.
constexpr const char* kMembers = R"sql(
SELECT member, count(DISTINCT (table_id << 32) + hand_id), sum(won), sum(fee),
       strftime(?4, max(time)) FROM (
    SELECT to_member AS member, table_id, hand_id, amount AS won, 0 AS fee, time
        FROM hands WHERE to_kind = 'stake'
    UNION ALL SELECT from_member, table_id, hand_id, -amount, 0, time
        FROM hands WHERE to_kind = 'stake'
    UNION ALL SELECT from_member, table_id, hand_id, 0, amount, time
        FROM hands WHERE to_kind = 'fee')
GROUP BY member ORDER BY member
)sql";

// Per table: hands, chips won, fees, and the boot, type and opening of its settings.
constexpr const char* kTables = R"sql(
SELECT h.table_id, count(DISTINCT h.hand_id),
       sum(CASE WHEN h.to_kind = 'stake' THEN h.amount ELSE 0 END),
       sum(CASE WHEN h.to_kind = 'fee' THEN h.amount ELSE 0 END),
       coalesce(json_extract(c.record, '$.boot'), 0),
       coalesce(json_extract(c.record, '$.tableType'), ''), strftime(?4, c.opened)
FROM hands h JOIN club_tables c ON c.id = h.table_id
GROUP BY h.table_id ORDER BY min(h.time), h.table_id
)sql";

} // namespace

realtime::Expected<ClubPlay, std::string> SqliteClubStore::PlayOf(std::int64_t club,
                                                                  const PlayRows& rows) {
    // Every query reads up to the same row, so a hand settled meanwhile is in all or none.
    auto last = db_->Prepare("SELECT coalesce(max(id), 0) FROM chip_ledger");
    if (!last) {
        return MakeUnexpected(last.error());
    }
    auto lastRow = AllRows(*last, [](const storage::Statement& row) { return row.Int(0); });
    if (!lastRow) {
        return MakeUnexpected(lastRow.error());
    }
    ClubPlay play;
    play.lastRow = lastRow->front();
    const std::string hands = Hands(rows.afterRow > 0);
    auto prepare = [&](const char* query) {
        auto statement = db_->Prepare(hands + query);
        if (statement) {
            statement->Bind(1, club)
                .Bind(2, rows.since)
                .Bind(3, rows.before)
                .Bind(4, kIsoUtc)
                .Bind(5, rows.afterRow)
                .Bind(6, play.lastRow);
        }
        return statement;
    };
    auto members = prepare(kMembers);
    if (!members) {
        return MakeUnexpected(members.error());
    }
    using Row = std::pair<std::int64_t, MemberPlay>;
    auto players = AllRows(*members, [](const storage::Statement& row) {
        return Row{row.Int(0), {row.Int(1), row.Int(2), row.Int(3), row.Text(4)}};
    });
    if (!players) {
        return MakeUnexpected(players.error());
    }
    auto tables = prepare(kTables);
    if (!tables) {
        return MakeUnexpected(tables.error());
    }
    auto games = AllRows(*tables, [&play](const storage::Statement& row) {
        play.winnings += row.Int(2);
        return GamePlay{row.Int(0), row.Int(1), row.Int(3), row.Int(4), row.Text(5), row.Text(6)};
    });
    if (!games) {
        return MakeUnexpected(games.error());
    }
    play.members = {players->begin(), players->end()};
    for (const GamePlay& game : *games) {
        play.hands += game.hands;
        play.fee += game.fee;
    }
    play.games = std::move(*games);
    return play;
}

} // namespace server::clubs
