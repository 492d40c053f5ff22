/*
 * Reads and changes clubs, their members and their join requests, and reads the chip ledger and
 * chip places for trades, holders and stakes. Methods prepare a statement, bind its values and
 * then step it or collect its rows, handing back the database's error text when a step fails.
 * Leaving and disbanding keep the rows: a club gets a disbanded time and a member the status
 * 'left', so queries for current clubs or members have to filter on these. Create, Disband and
 * SettleJoinRequest write to more than one table and do so in one transaction.
 */
#include "server/clubs/SqliteClubStore.h"

#include "server/clubs/ClubTime.h"
#include "server/clubs/SqliteRows.h"
#include "server/economy/Place.h"
#include "server/storage/Transaction.h"

#include <algorithm>

namespace server::clubs {

using realtime::MakeUnexpected;

namespace {

// Whether `statement` gives a row.
realtime::Expected<bool, std::string> AnyRow(storage::Statement& statement) {
    // Steps the statement once. Finding no row is an answer and not an error. After true the
    // statement still stands on its first row, which is why SettleJoinRequest has to run it to its
    // end.
    switch (statement.Next()) {
    case storage::Statement::Step::Row:
        return true;
    case storage::Statement::Step::Done:
        return false;
    case storage::Statement::Step::Error:
        break;
    }
    return MakeUnexpected(statement.errorText());
}

// Ends in a space so that callers can append their WHERE. It doesn't leave out disbanded clubs;
// ClubById and ClubsOf each add that condition. The columns must stay in the order ReadClub takes
// them.
constexpr const char* kClubColumns =
    "SELECT c.id, c.name, c.description, c.manager_id, a.username, c.created "
    "FROM clubs c JOIN accounts a ON a.id = c.manager_id ";

// The creation time is passed on as stored, while the other times sent from here go through
// strftime.
Club ReadClub(const storage::Statement& row) {
    return {row.Int(0), row.Text(1), row.Text(2), row.Int(3), row.Text(4), row.Text(5)};
}

} // namespace

// Has three outcomes: an id, an empty optional when no account has the name, and an error when the
// database fails. Callers must test both layers before they use the id.
realtime::Expected<std::optional<std::int64_t>, std::string>
SqliteClubStore::AccountOf(const std::string& username) {
    auto statement = db_->Prepare("SELECT id FROM accounts WHERE username = ?1");
    if (!statement) {
        return MakeUnexpected(statement.error());
    }
    statement->Bind(1, username);
    switch (statement->Next()) {
    case storage::Statement::Step::Row:
        return std::optional<std::int64_t>(statement->Int(0));
    case storage::Statement::Step::Done:
        return std::optional<std::int64_t>();
    case storage::Statement::Step::Error:
        break;
    }
    return MakeUnexpected(statement->errorText());
}

// A disbanded club gives the same empty optional as an id that doesn't exist.
realtime::Expected<std::optional<Club>, std::string> SqliteClubStore::ClubById(std::int64_t club) {
    auto statement =
        db_->Prepare(std::string(kClubColumns) + "WHERE c.id = ?1 AND c.disbanded IS NULL");
    if (!statement) {
        return MakeUnexpected(statement.error());
    }
    statement->Bind(1, club);
    auto clubs = AllRows(*statement, ReadClub);
    if (!clubs) {
        return MakeUnexpected(clubs.error());
    }
    // front() on an empty vector is undefined, so the case of no club has to leave first.
    if (clubs->empty()) {
        return std::optional<Club>();
    }
    return std::optional<Club>(std::move(clubs->front()));
}

// Both ways to belong are tests on one row of clubs, so a club comes once even when its manager
// also has a member row. An account that manages club 3 and is an active member of 3 and 5 gets 3,
// 5.
realtime::Expected<std::vector<Club>, std::string> SqliteClubStore::ClubsOf(std::int64_t account) {
    auto statement = db_->Prepare(
        std::string(kClubColumns) +
        "WHERE c.disbanded IS NULL AND (c.manager_id = ?1 OR c.id IN (SELECT club_id FROM "
        "club_members WHERE account_id = ?1 AND status = 'active')) ORDER BY c.id");
    if (!statement) {
        return MakeUnexpected(statement.error());
    }
    statement->Bind(1, account);
    return AllRows(*statement, ReadClub);
}

// Lists active members by username. The last login is an empty string for an account that has none
// recorded.
realtime::Expected<std::vector<ClubMember>, std::string>
SqliteClubStore::MembersOf(std::int64_t club) {
    auto statement = db_->Prepare(
        "SELECT m.account_id, a.username, m.role, coalesce(strftime(?2, a.last_login_time), '') "
        "FROM club_members m JOIN accounts a ON a.id = m.account_id "
        "WHERE m.club_id = ?1 AND m.status = 'active' ORDER BY a.username");
    if (!statement) {
        return MakeUnexpected(statement.error());
    }
    statement->Bind(1, club).Bind(2, kIsoUtc);
    return AllRows(*statement, [](const storage::Statement& row) {
        return ClubMember{row.Int(0), row.Text(1),
                          row.Text(2) == "manager" ? ClubRole::Manager : ClubRole::Member,
                          row.Text(3)};
    });
}

// The two halves of the WHERE are the two directions, bank to member and member to bank, and both
// ends must belong to this club. The first column is 1 when the bank gave the chips; the same test
// picks which end of the row names the member's account.
realtime::Expected<std::vector<ClubTrade>, std::string>
SqliteClubStore::TradesOf(std::int64_t club) {
    // The ledger's rows are the trades: chips between the club's bank and a member's club chips.
    auto statement = db_->Prepare(
        "SELECT l.from_kind = ?2, a.id, a.username, l.amount, strftime(?5, l.time) "
        "FROM chip_ledger l "
        "JOIN accounts a ON a.id = CASE WHEN l.from_kind = ?2 THEN l.to_member "
        "ELSE l.from_member END "
        "WHERE (l.from_kind = ?2 AND l.from_owner = ?1 AND l.to_kind = ?3 AND l.to_owner = ?1) "
        "OR (l.from_kind = ?3 AND l.from_owner = ?1 AND l.to_kind = ?2 AND l.to_owner = ?1) "
        "ORDER BY l.id DESC LIMIT ?4");
    if (!statement) {
        return MakeUnexpected(statement.error());
    }
    statement->Bind(1, club)
        .Bind(2, economy::PlaceKindName(economy::PlaceKind::ClubBank))
        .Bind(3, economy::PlaceKindName(economy::PlaceKind::ClubMember))
        .Bind(4, kTradesListed)
        .Bind(5, kIsoUtc);
    // Rows arrive newest first, because the limit has to keep the latest trades.
    std::vector<ClubTrade> trades;
    while (true) {
        switch (statement->Next()) {
        case storage::Statement::Step::Row:
            trades.push_back({statement->Int(1), statement->Text(2), statement->Int(0) != 0,
                              statement->Int(3), statement->Text(4)});
            continue;
        case storage::Statement::Step::Done:
            // Turns the kept trades oldest first: of ledger rows 1 to 5 with a limit of 3, the
            // query gives 5, 4, 3 and the caller gets 3, 4, 5.
            std::reverse(trades.begin(), trades.end());
            return trades;
        case storage::Statement::Step::Error:
            return MakeUnexpected(statement->errorText());
        }
    }
}

// Goes by the chips and not by membership, so an account that left the club with chips is still
// listed. In places of this kind the owner is the club and the member is the account.
realtime::Expected<std::vector<std::int64_t>, std::string>
SqliteClubStore::ChipHoldersOf(std::int64_t club) {
    // Places that reach zero have no row (server/economy), so every row holds chips.
    auto statement = db_->Prepare(
        "SELECT member FROM chip_places WHERE kind = ?2 AND owner = ?1 ORDER BY member");
    if (!statement) {
        return MakeUnexpected(statement.error());
    }
    statement->Bind(1, club).Bind(2, economy::PlaceKindName(economy::PlaceKind::ClubMember));
    return AllRows(*statement, [](const storage::Statement& row) { return row.Int(0); });
}

// A stake's owner is its table and not the club, so the join with club_tables is what ties it to
// the club. One row is enough for the answer.
realtime::Expected<bool, std::string> SqliteClubStore::HoldsStake(std::int64_t club,
                                                                  std::int64_t account) {
    auto statement =
        db_->Prepare("SELECT 1 FROM chip_places p JOIN club_tables t ON t.id = p.owner "
                     "WHERE p.kind = ?3 AND p.member = ?2 AND t.club_id = ?1 LIMIT 1");
    if (!statement) {
        return MakeUnexpected(statement.error());
    }
    statement->Bind(1, club)
        .Bind(2, account)
        .Bind(3, economy::PlaceKindName(economy::PlaceKind::TableStake));
    return AnyRow(*statement);
}

// Asks nothing about the club itself; after Disband the answer is false because its members were
// marked as left.
realtime::Expected<bool, std::string> SqliteClubStore::IsMember(std::int64_t club,
                                                                std::int64_t account) {
    auto statement = db_->Prepare("SELECT 1 FROM club_members WHERE club_id = ?1 AND "
                                  "account_id = ?2 AND status = 'active'");
    if (!statement) {
        return MakeUnexpected(statement.error());
    }
    statement->Bind(1, club).Bind(2, account);
    return AnyRow(*statement);
}

// Adds the club and its manager's member row together, so that no club is committed without its
// manager among the members.
realtime::Expected<std::int64_t, std::string>
SqliteClubStore::Create(const std::string& name, const std::string& description,
                        std::int64_t manager, const std::string& time) {
    auto transaction = storage::Transaction::Begin(*db_);
    if (!transaction) {
        return MakeUnexpected(transaction.error());
    }
    auto statement = db_->Prepare(
        "INSERT INTO clubs (name, description, manager_id, created) VALUES (?1, ?2, ?3, ?4)");
    if (!statement) {
        return MakeUnexpected(statement.error());
    }
    statement->Bind(1, name).Bind(2, description).Bind(3, manager).Bind(4, time);
    if (auto error = statement->Run()) {
        return MakeUnexpected(*error);
    }
    // Read before InsertMember, whose own insert can change the connection's last id.
    const std::int64_t club = db_->lastInsertId();
    if (auto error = InsertMember(club, manager, "manager", time)) {
        return MakeUnexpected(*error);
    }
    if (auto error = transaction->Commit()) {
        return MakeUnexpected(*error);
    }
    return club;
}

std::optional<std::string> SqliteClubStore::AddMember(std::int64_t club, std::int64_t account,
                                                      const std::string& time) {
    return InsertMember(club, account, "member", time);
}

// Serves new and returning members alike. On a conflict only the status changes, so someone who
// left and comes back keeps the role and joining time of the first row, and the arguments for
// these are ignored. It begins no transaction, so inside Create and SettleJoinRequest it belongs
// to theirs.
std::optional<std::string> SqliteClubStore::InsertMember(std::int64_t club, std::int64_t account,
                                                         const char* role,
                                                         const std::string& time) {
    auto statement =
        db_->Prepare("INSERT INTO club_members (club_id, account_id, role, status, joined) "
                     "VALUES (?1, ?2, ?3, 'active', ?4) "
                     "ON CONFLICT (club_id, account_id) DO UPDATE SET status = 'active'");
    if (!statement) {
        return statement.error();
    }
    statement->Bind(1, club).Bind(2, account).Bind(3, role).Bind(4, time);
    return statement->Run();
}

// Marks the row and doesn't delete it; InsertMember finds it again if the account returns. An
// account with no row here changes nothing, and that isn't an error.
std::optional<std::string> SqliteClubStore::Leave(std::int64_t club, std::int64_t account) {
    auto statement = db_->Prepare("UPDATE club_members SET status = 'left' "
                                  "WHERE club_id = ?1 AND account_id = ?2");
    if (!statement) {
        return statement.error();
    }
    statement->Bind(1, club).Bind(2, account);
    return statement->Run();
}

// Closes the club in one transaction, so that it can't end up disbanded with active members or
// open join requests. Chips and tables aren't touched here.
std::optional<std::string> SqliteClubStore::Disband(std::int64_t club, const std::string& time) {
    auto transaction = storage::Transaction::Begin(*db_);
    if (!transaction) {
        return transaction.error();
    }
    // Tells which statements have a ?2. SQLite reports an error for binding a parameter that a
    // statement doesn't have, so the time is bound only where `timed` is set.
    struct Step {
        const char* sql;
        bool timed;
    };
    for (const Step& step :
         {Step{"UPDATE clubs SET disbanded = ?2 WHERE id = ?1", true},
          Step{"UPDATE club_members SET status = 'left' WHERE club_id = ?1", false},
          Step{"DELETE FROM club_join_requests WHERE club_id = ?1", false}}) {
        auto statement = db_->Prepare(step.sql);
        if (!statement) {
            return statement.error();
        }
        statement->Bind(1, club);
        if (step.timed) {
            statement->Bind(2, time);
        }
        // Leaves before the commit, so the steps already run aren't committed on their own.
        if (auto error = statement->Run()) {
            return error;
        }
    }
    return transaction->Commit();
}

// Asking again while a request is open succeeds and changes nothing: the first request keeps its
// time and its place in the order of JoinRequestsOf.
std::optional<std::string> SqliteClubStore::AddJoinRequest(std::int64_t club, std::int64_t account,
                                                           const std::string& time) {
    auto statement = db_->Prepare(
        "INSERT INTO club_join_requests (club_id, account_id, time) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (club_id, account_id) DO NOTHING");
    if (!statement) {
        return statement.error();
    }
    statement->Bind(1, club).Bind(2, account).Bind(3, time);
    return statement->Run();
}

realtime::Expected<std::vector<std::int64_t>, std::string>
SqliteClubStore::JoinRequestsBy(std::int64_t account) {
    auto statement = db_->Prepare(
        "SELECT club_id FROM club_join_requests WHERE account_id = ?1 ORDER BY club_id");
    if (!statement) {
        return MakeUnexpected(statement.error());
    }
    statement->Bind(1, account);
    return AllRows(*statement, [](const storage::Statement& row) { return row.Int(0); });
}

// Rows come by rowid, normally the order in which they were added, so the limit holds back the
// latest requests until earlier ones are settled.
realtime::Expected<std::vector<JoinRequest>, std::string>
SqliteClubStore::JoinRequestsOf(std::int64_t club) {
    auto statement =
        db_->Prepare("SELECT r.account_id, a.username, a.referral_code, strftime(?2, r.time) "
                     "FROM club_join_requests r JOIN accounts a ON a.id = r.account_id "
                     "WHERE r.club_id = ?1 ORDER BY r.rowid LIMIT ?3");
    if (!statement) {
        return MakeUnexpected(statement.error());
    }
    statement->Bind(1, club).Bind(2, kIsoUtc).Bind(3, kRequestsListed);
    return AllRows(*statement, [](const storage::Statement& row) {
        return JoinRequest{row.Int(0), row.Text(1), row.Text(2), row.Text(3)};
    });
}

// Removes the request and, when accepted, adds the member in the same transaction, so a request
// can't be used up without its member being added. A refusal only deletes the request.
realtime::Expected<bool, std::string> SqliteClubStore::SettleJoinRequest(std::int64_t club,
                                                                         std::int64_t account,
                                                                         bool accept,
                                                                         const std::string& time) {
    auto transaction = storage::Transaction::Begin(*db_);
    if (!transaction) {
        return MakeUnexpected(transaction.error());
    }
    auto statement =
        db_->Prepare("DELETE FROM club_join_requests WHERE club_id = ?1 AND account_id = ?2 "
                     "RETURNING 1");
    if (!statement) {
        return MakeUnexpected(statement.error());
    }
    statement->Bind(1, club).Bind(2, account);
    // The delete returns a row only if it removed one, so finding and removing the request are a
    // single step and a request settled before isn't settled again.
    auto pending = AnyRow(*statement);
    if (!pending) {
        return MakeUnexpected(pending.error());
    }
    // With no request to settle, nobody is added even if `accept` is true, and there is nothing to
    // commit.
    if (!*pending) {
        return false;
    }
    // Runs the RETURNING statement to its end, so that the delete is complete.
    if (auto error = statement->Run()) {
        return MakeUnexpected(*error);
    }
    if (accept) {
        if (auto error = InsertMember(club, account, "member", time)) {
            return MakeUnexpected(*error);
        }
    }
    if (auto error = transaction->Commit()) {
        return MakeUnexpected(*error);
    }
    return true;
}

} // namespace server::clubs
