#include "server/clubs/ClubTime.h"
#include "server/clubs/SqliteClubStore.h"
#include "server/clubs/SqliteRows.h"

namespace server::clubs {
namespace {

// ?1 the club, ?2 and ?3 the times the rows start at and end before, ?4 the row after which, ?5
// how many, ?6 the pattern of the times sent. The ledger is walked by its ids from ?4 ("+" keeps
// its indexes by place and table out), so that each page costs the rows since the page before,
// not the club's whole history again. A place's account is its member for a club member's chips
// and a stake, its owner for a player's own balance.
constexpr const char* kMovements = R"sql(
WITH club_tables_of (id, name) AS (SELECT id, name FROM club_tables WHERE club_id = ?1)
SELECT l.id, strftime(?6, l.time),
       coalesce(l.from_kind, ''), coalesce(l.from_owner, 0), coalesce(l.from_member, 0),
       coalesce(fa.username, ''),
       coalesce(l.to_kind, ''), coalesce(l.to_owner, 0), coalesce(l.to_member, 0),
       coalesce(ta.username, ''),
       l.amount, l.reason, coalesce(t.name, ''), coalesce(l.hand_id, 0)
FROM chip_ledger l
LEFT JOIN accounts fa ON fa.id = CASE WHEN l.from_kind = 'player' THEN l.from_owner
                                      WHEN l.from_kind IN ('member', 'stake') THEN l.from_member
                                 END
LEFT JOIN accounts ta ON ta.id = CASE WHEN l.to_kind = 'player' THEN l.to_owner
                                      WHEN l.to_kind IN ('member', 'stake') THEN l.to_member
                                 END
LEFT JOIN club_tables_of t ON t.id = coalesce(l.table_id,
                                              CASE WHEN l.to_kind = 'stake' THEN l.to_owner
                                                   WHEN l.from_kind = 'stake' THEN l.from_owner
                                              END)
WHERE l.id > ?4 AND +l.time >= ?2 AND +l.time < ?3
  AND ((+l.from_kind IN ('member', 'club', 'fee') AND l.from_owner = ?1)
       OR (+l.to_kind IN ('member', 'club', 'fee') AND l.to_owner = ?1)
       OR (+l.from_kind = 'stake' AND l.from_owner IN (SELECT id FROM club_tables_of))
       OR (+l.to_kind = 'stake' AND l.to_owner IN (SELECT id FROM club_tables_of)))
ORDER BY l.id LIMIT ?5
)sql";

} // namespace

realtime::Expected<std::vector<ClubMovement>, std::string>
SqliteClubStore::MovementsOf(std::int64_t club, const PlayRows& rows, std::int64_t limit) {
    auto statement = db_->Prepare(kMovements);
    if (!statement) {
        return realtime::MakeUnexpected(statement.error());
    }
    statement->Bind(1, club)
        .Bind(2, rows.since)
        .Bind(3, rows.before)
        .Bind(4, rows.afterRow)
        .Bind(5, limit)
        .Bind(6, kIsoUtc);
    return AllRows(*statement, [](const storage::Statement& row) {
        ClubMovement movement;
        movement.row = row.Int(0);
        movement.time = row.Text(1);
        movement.from = {row.Text(2), row.Int(3), row.Int(4), row.Text(5)};
        movement.to = {row.Text(6), row.Int(7), row.Int(8), row.Text(9)};
        movement.amount = row.Int(10);
        movement.reason = row.Text(11);
        movement.table = row.Text(12);
        movement.hand = row.Int(13);
        return movement;
    });
}

} // namespace server::clubs
