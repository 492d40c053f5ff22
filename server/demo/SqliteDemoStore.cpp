/*
 * Keeps the demo club's record and membership in SQLite, and answers from the chip ledger's rows
 * whether chips were given. FindOrMake has to come first, since the other calls take the ids it
 * returns; it runs Find and, when there is no record, Make inside one transaction. The other calls
 * each run a single statement and open no transaction of their own. No chips move here: the ledger
 * queries match rows by the reason texts in DemoStore.h, so whoever gives the chips must record
 * them under the same constants.
 */
#include "server/demo/SqliteDemoStore.h"

#include "server/accounts/SqliteAccountStore.h"
#include "server/storage/Transaction.h"

namespace server::demo {

using realtime::MakeUnexpected;
using storage::Statement;

realtime::Expected<DemoClubIds, std::string> SqliteDemoStore::FindOrMake(const DemoClubPlan& plan) {
    // The write lock from the start: a second process making the club waits here, then finds it.
    auto transaction = storage::Transaction::Begin(*db_);
    if (!transaction) {
        return MakeUnexpected(transaction.error());
    }
    auto found = Find();
    if (!found) {
        return MakeUnexpected(found.error());
    }
    // Two layers: the outer value says that the read worked, the inner one whether there is a
    // record. Nothing has been written on this path, so the transaction ends without a commit.
    if (*found) {
        return **found;
    }
    // An error from Make returns before the commit, so a house account or club already inserted
    // does not stay behind without its record.
    auto made = Make(plan);
    if (!made) {
        return made;
    }
    if (auto error = transaction->Commit()) {
        return MakeUnexpected(*error);
    }
    return made;
}

realtime::Expected<std::optional<DemoClubIds>, std::string> SqliteDemoStore::Find() {
    // Make writes the one record under id 1, so no row here means that the club was never made.
    auto statement = db_->Prepare("SELECT club_id, house_id FROM demo_club WHERE id = 1");
    if (!statement) {
        return MakeUnexpected(statement.error());
    }
    switch (statement->Next()) {
    case Statement::Step::Row:
        return std::optional<DemoClubIds>(DemoClubIds{statement->Int(0), statement->Int(1)});
    case Statement::Step::Done:
        return std::optional<DemoClubIds>();
    case Statement::Step::Error:
        break;
    }
    return MakeUnexpected(statement->errorText());
}

realtime::Expected<DemoClubIds, std::string> SqliteDemoStore::Make(const DemoClubPlan& plan) {
    // No password hash: no password verifies against it, and the name has a space, which no
    // sign-in accepts.
    Account house;
    house.username = plan.houseName;
    house.nickname = plan.houseName;
    house.signUpType = SignUpType::Normal;
    house.signUpDateTime = plan.time;
    // The account store works on the same database object, so the house account is written within
    // the transaction that FindOrMake holds.
    auto accounts = SqliteAccountStore::Open(db_);
    if (!accounts) {
        return MakeUnexpected(accounts.error());
    }
    auto created = accounts.value()->Create(std::move(house));
    if (!created) {
        return MakeUnexpected("the house account " + plan.houseName +
                              " cannot be made: " + created.error().detail);
    }
    // The house comes first because the club's row needs its id as manager; the club's id stays 0
    // until its insert has given one.
    DemoClubIds ids{0, created->id};
    auto club = db_->Prepare(
        "INSERT INTO clubs (name, description, manager_id, created) VALUES (?1, ?2, ?3, ?4)");
    if (!club) {
        return MakeUnexpected(club.error());
    }
    club->Bind(1, plan.clubName).Bind(2, plan.description).Bind(3, ids.house).Bind(4, plan.time);
    if (auto error = club->Run()) {
        return MakeUnexpected(*error);
    }
    // Read before the next insert, which could replace the last id.
    ids.club = db_->lastInsertId();
    auto manager =
        db_->Prepare("INSERT INTO club_members (club_id, account_id, role, status, joined) "
                     "VALUES (?1, ?2, 'manager', 'active', ?3)");
    if (!manager) {
        return MakeUnexpected(manager.error());
    }
    manager->Bind(1, ids.club).Bind(2, ids.house).Bind(3, plan.time);
    if (auto error = manager->Run()) {
        return MakeUnexpected(*error);
    }
    // Written last, as it needs both ids, and under id 1, the only one Find looks for.
    auto record = db_->Prepare("INSERT INTO demo_club (id, club_id, house_id) VALUES (1, ?1, ?2)");
    if (!record) {
        return MakeUnexpected(record.error());
    }
    record->Bind(1, ids.club).Bind(2, ids.house);
    if (auto error = record->Run()) {
        return MakeUnexpected(*error);
    }
    return ids;
}

std::optional<std::string> SqliteDemoStore::JoinNewcomers(const DemoClubIds& ids,
                                                          const std::string& time) {
    // The inner SELECT takes membership rows of whatever status, which is what keeps out an
    // account that left but still has its row. With accounts 1 (the house), 2, 3 and 4 and rows
    // for 1 and 3, accounts 2 and 4 join. A second call finds nobody new and inserts nothing.
    auto statement = db_->Prepare(
        "INSERT INTO club_members (club_id, account_id, role, status, joined) "
        "SELECT ?1, id, 'member', 'active', ?3 FROM accounts WHERE id <> ?2 AND id NOT IN "
        "(SELECT account_id FROM club_members WHERE club_id = ?1) ORDER BY id");
    if (!statement) {
        return statement.error();
    }
    statement->Bind(1, ids.club).Bind(2, ids.house).Bind(3, time);
    return statement->Run();
}

realtime::Expected<bool, std::string> SqliteDemoStore::BankMinted(std::int64_t club) {
    // The reason is written out, not bound, so that the query may use the index that has it.
    auto statement = db_->Prepare(std::string("SELECT 1 FROM chip_ledger WHERE reason = '") +
                                  kBankReason + "' AND to_owner = ?1");
    if (!statement) {
        return MakeUnexpected(statement.error());
    }
    statement->Bind(1, club);
    return Exists(*statement);
}

realtime::Expected<bool, std::string> SqliteDemoStore::GotStartingChips(std::int64_t club,
                                                                        std::int64_t account) {
    // Looks only at where the chips went, not at their source, and has the reason in its text as
    // BankMinted does.
    auto statement = db_->Prepare(std::string("SELECT 1 FROM chip_ledger WHERE reason = '") +
                                  kStartingChipsReason + "' AND to_owner = ?1 AND to_member = ?2");
    if (!statement) {
        return MakeUnexpected(statement.error());
    }
    statement->Bind(1, club).Bind(2, account);
    return Exists(*statement);
}

realtime::Expected<std::vector<std::int64_t>, std::string>
SqliteDemoStore::MembersWithoutStartingChips(std::int64_t club) {
    // Asks the ledger and not the balance, so a member who has lost all his starting chips still
    // counts as having had them. With active members 2, 3 and 5 and a starting row for 3 alone,
    // the result is 2 and 5.
    auto statement = db_->Prepare(
        std::string("SELECT m.account_id FROM club_members m WHERE m.club_id = ?1 AND "
                    "m.status = 'active' AND m.role = 'member' AND NOT EXISTS (SELECT 1 FROM "
                    "chip_ledger l WHERE l.reason = '") +
        kStartingChipsReason +
        "' AND l.to_owner = ?1 AND l.to_member = m.account_id) ORDER BY m.account_id");
    if (!statement) {
        return MakeUnexpected(statement.error());
    }
    statement->Bind(1, club);
    std::vector<std::int64_t> members;
    while (true) {
        switch (statement->Next()) {
        case Statement::Step::Row:
            members.push_back(statement->Int(0));
            continue;
        case Statement::Step::Done:
            return members;
        case Statement::Step::Error:
            // The members read so far are dropped: a caller gets the full list or an error.
            return MakeUnexpected(statement->errorText());
        }
    }
}

// Steps once, as a single row settles the question. A failed read comes back as an error and not
// as false, which would tell the caller that the chips were never given.
realtime::Expected<bool, std::string> SqliteDemoStore::Exists(Statement& statement) {
    switch (statement.Next()) {
    case Statement::Step::Row:
        return true;
    case Statement::Step::Done:
        return false;
    case Statement::Step::Error:
        break;
    }
    return MakeUnexpected(statement.errorText());
}

} // namespace server::demo
