#include "server/clubs/ClubTime.h"
#include "server/clubs/SqliteClubStore.h"
#include "server/clubs/SqliteRows.h"
#include "server/economy/Place.h"

namespace server::clubs {
namespace {

using realtime::MakeUnexpected;

// The settled hands' rows of the club's tables between two days, for the queries below: ?1 the
// club, ?2 and ?3 the first and last day, ?4 the pattern of the times they send. The tables
// are found through the ledger's own rows (stakes bought from the club's member chips, fees
// paid to its fee place), so that the figures fill as soon as tables settle hands, through
// the ledger's indexes by place and by table.
constexpr const char* kHands = R"sql(
WITH played_tables (id) AS (
    SELECT to_owner FROM chip_ledger
        WHERE from_kind = 'member' AND from_owner = ?1 AND to_kind = 'stake'
    UNION
    SELECT table_id FROM chip_ledger
        WHERE to_kind = 'fee' AND to_owner = ?1 AND table_id IS NOT NULL),
hands AS (
    SELECT l.* FROM chip_ledger l JOIN played_tables t ON l.table_id = t.id
        WHERE l.hand_id IS NOT NULL AND l.from_kind = 'stake'
          AND l.time >= ?2 AND l.time <= ?3 || ' 23:59:59')
)sql";

// Per player: hands, winnings, fees and the last hand's time.
constexpr const char* kMembers = R"sql(
SELECT member, count(DISTINCT table_id || '/' || hand_id), sum(won), sum(fee),
       strftime(?4, max(time)) FROM (
    SELECT to_member AS member, table_id, hand_id, amount AS won, 0 AS fee, time
        FROM hands WHERE to_kind = 'stake'
    UNION ALL SELECT from_member, table_id, hand_id, -amount, 0, time
        FROM hands WHERE to_kind = 'stake'
    UNION ALL SELECT from_member, table_id, hand_id, 0, amount, time
        FROM hands WHERE to_kind = 'fee')
GROUP BY member ORDER BY member
)sql";

// Per table: hands, chips won, fees, the first hand's time, and the boot, type and opening of
// its settings where the table's row is the club's.
constexpr const char* kTables = R"sql(
SELECT h.table_id, count(DISTINCT h.hand_id),
       sum(CASE WHEN h.to_kind = 'stake' THEN h.amount ELSE 0 END),
       sum(CASE WHEN h.to_kind = 'fee' THEN h.amount ELSE 0 END), strftime(?4, min(h.time)),
       coalesce(json_extract(c.record, '$.boot'), 0),
       coalesce(json_extract(c.record, '$.tableType'), ''), coalesce(strftime(?4, c.opened), '')
FROM hands h LEFT JOIN club_tables c ON c.id = h.table_id AND c.club_id = ?1
GROUP BY h.table_id ORDER BY min(h.time), h.table_id
)sql";

} // namespace

realtime::Expected<ClubPlay, std::string> SqliteClubStore::PlayOf(std::int64_t club,
                                                                  const std::string& firstDay,
                                                                  const std::string& lastDay) {
    auto prepare = [&](const char* query) {
        auto statement = db_->Prepare(std::string(kHands) + query);
        if (statement) {
            statement->Bind(1, club).Bind(2, firstDay).Bind(3, lastDay).Bind(4, kIsoUtc);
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
    ClubPlay play;
    auto games = AllRows(*tables, [&play](const storage::Statement& row) {
        play.winnings += row.Int(2);
        return GamePlay{row.Int(0), row.Int(1),  row.Int(3), row.Text(4),
                        row.Int(5), row.Text(6), row.Text(7)};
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
