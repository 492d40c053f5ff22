#include "server/clubs/SqliteClubStore.h"

#include "server/economy/Place.h"
#include "server/storage/Transaction.h"

#include <algorithm>

namespace server::clubs {

using realtime::MakeUnexpected;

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

realtime::Expected<std::vector<Club>, std::string> SqliteClubStore::ClubsOf(std::int64_t account) {
    auto statement = db_->Prepare(
        "SELECT c.id, c.name, c.description, c.manager_id, a.username, c.created, c.games_played "
        "FROM clubs c JOIN accounts a ON a.id = c.manager_id "
        "WHERE c.manager_id = ?1 OR c.id IN (SELECT club_id FROM club_members "
        "WHERE account_id = ?1 AND status = 'active') ORDER BY c.id");
    if (!statement) {
        return MakeUnexpected(statement.error());
    }
    statement->Bind(1, account);
    std::vector<Club> clubs;
    while (true) {
        switch (statement->Next()) {
        case storage::Statement::Step::Row:
            clubs.push_back({statement->Int(0), statement->Text(1), statement->Text(2),
                             statement->Int(3), statement->Text(4), statement->Text(5),
                             statement->Int(6)});
            continue;
        case storage::Statement::Step::Done:
            return clubs;
        case storage::Statement::Step::Error:
            return MakeUnexpected(statement->errorText());
        }
    }
}

realtime::Expected<std::vector<ClubMember>, std::string>
SqliteClubStore::MembersOf(std::int64_t club) {
    auto statement = db_->Prepare(
        "SELECT m.account_id, a.username, m.role, a.last_login_time, m.hands, m.winnings, m.fee, "
        "m.last_played FROM club_members m JOIN accounts a ON a.id = m.account_id "
        "WHERE m.club_id = ?1 AND m.status = 'active' ORDER BY a.username");
    if (!statement) {
        return MakeUnexpected(statement.error());
    }
    statement->Bind(1, club);
    std::vector<ClubMember> members;
    while (true) {
        switch (statement->Next()) {
        case storage::Statement::Step::Row:
            members.push_back(
                {statement->Int(0), statement->Text(1),
                 statement->Text(2) == "manager" ? ClubRole::Manager : ClubRole::Member,
                 statement->Text(3), statement->Int(4), statement->Int(5), statement->Int(6),
                 statement->Text(7)});
            continue;
        case storage::Statement::Step::Done:
            return members;
        case storage::Statement::Step::Error:
            return MakeUnexpected(statement->errorText());
        }
    }
}

realtime::Expected<std::vector<ClubTrade>, std::string>
SqliteClubStore::TradesOf(std::int64_t club) {
    // The ledger's rows are the trades: chips between the club's bank and a member's club chips.
    auto statement = db_->Prepare(
        "SELECT l.from_kind = ?2, a.id, a.username, l.amount, l.time FROM chip_ledger l "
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
        .Bind(4, kTradesListed);
    std::vector<ClubTrade> trades;
    while (true) {
        switch (statement->Next()) {
        case storage::Statement::Step::Row:
            trades.push_back({statement->Int(1), statement->Text(2), statement->Int(0) != 0,
                              statement->Int(3), statement->Text(4)});
            continue;
        case storage::Statement::Step::Done:
            std::reverse(trades.begin(), trades.end());
            return trades;
        case storage::Statement::Step::Error:
            return MakeUnexpected(statement->errorText());
        }
    }
}

realtime::Expected<bool, std::string> SqliteClubStore::IsMember(std::int64_t club,
                                                                std::int64_t account) {
    auto statement = db_->Prepare("SELECT 1 FROM club_members WHERE club_id = ?1 AND "
                                  "account_id = ?2 AND status = 'active'");
    if (!statement) {
        return MakeUnexpected(statement.error());
    }
    statement->Bind(1, club).Bind(2, account);
    switch (statement->Next()) {
    case storage::Statement::Step::Row:
        return true;
    case storage::Statement::Step::Done:
        return false;
    case storage::Statement::Step::Error:
        break;
    }
    return MakeUnexpected(statement->errorText());
}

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

} // namespace server::clubs
