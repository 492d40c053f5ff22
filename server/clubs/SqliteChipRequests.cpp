/*
 * Stores requests for club chips and the decision made on each in two SQLite tables. A request
 * waits as long as no row of club_chip_decisions carries its id, so "waiting" is the lack of a row
 * and not a stored value. Approve and Refuse take the same path: begin a transaction, look the
 * request up with Waiting, write the decision with Mark, commit. Approve also has the ledger mint
 * the chips before the commit, so that the decision and the chips are committed together.
 */
#include "server/clubs/SqliteChipRequests.h"

#include "server/clubs/ClubTime.h"
#include "server/clubs/SqliteRows.h"
#include "server/economy/Place.h"
#include "server/storage/Transaction.h"

namespace server::clubs {
namespace {

using realtime::MakeUnexpected;
using storage::Statement;

ChipDecisionError Storage(std::string message) {
    return {ChipDecisionError::Kind::Storage, std::move(message)};
}

// Names other than these two read as Waiting, which covers the 'waiting' that List's query puts in
// for a missing decision. A new status needs a branch here, or List would show it as waiting.
ChipRequest::Status StatusFromName(const std::string& name) {
    return name == "approved"  ? ChipRequest::Status::Approved
           : name == "refused" ? ChipRequest::Status::Refused
                               : ChipRequest::Status::Waiting;
}

// Starts the reason Approve writes to the ledger: id 12 gives "chip request 12", which ties the
// minted chips to their request.
std::string Numbered(std::int64_t id) {
    return "chip request " + std::to_string(id);
}

} // namespace

// Waiting leaves the switch for the last return, which also gives a value outside the enumerators
// a name.
const char* StatusName(ChipRequest::Status status) {
    switch (status) {
    case ChipRequest::Status::Approved:
        return "approved";
    case ChipRequest::Status::Refused:
        return "refused";
    case ChipRequest::Status::Waiting:
        break;
    }
    return "waiting";
}

// Writes the request alone; with no decision row beside it, it counts as waiting from the start.
// The amount is stored as given, without a check here.
realtime::Expected<std::int64_t, std::string> SqliteChipRequests::Add(std::int64_t club,
                                                                      std::int64_t account,
                                                                      Chips amount,
                                                                      const std::string& time) {
    auto statement = db_->Prepare("INSERT INTO club_chip_requests (club_id, account_id, amount, "
                                  "time) VALUES (?1, ?2, ?3, ?4)");
    if (!statement) {
        return MakeUnexpected(statement.error());
    }
    statement->Bind(1, club).Bind(2, account).Bind(3, amount).Bind(4, time);
    if (auto error = statement->Run()) {
        return MakeUnexpected(*error);
    }
    // The id belongs to the connection's latest insert, so no other insert may come between Run
    // and this line.
    return db_->lastInsertId();
}

realtime::Expected<std::vector<ChipRequest>, std::string> SqliteChipRequests::List() {
    // The LEFT JOIN keeps undecided requests, whose missing columns coalesce fills. The order puts
    // waiting requests first, oldest first, then decided ones by request id, newest first: with 1
    // and 3 decided and 2 and 4 waiting, the list is 2, 4, 3, 1. The limit therefore cuts off the
    // oldest decided requests first.
    auto statement = db_->Prepare(R"sql(
SELECT r.id, r.club_id, c.name, a.username, r.amount, strftime(?1, r.time),
       coalesce(d.status, 'waiting'), coalesce(strftime(?1, d.decided), ''),
       coalesce(d.decided_by, ''), coalesce(d.reason, '')
FROM club_chip_requests r JOIN clubs c ON c.id = r.club_id JOIN accounts a ON a.id = r.account_id
LEFT JOIN club_chip_decisions d ON d.request_id = r.id
ORDER BY d.request_id IS NOT NULL, CASE WHEN d.request_id IS NULL THEN r.id ELSE -r.id END
LIMIT ?2)sql");
    if (!statement) {
        return MakeUnexpected(statement.error());
    }
    statement->Bind(1, kIsoUtc).Bind(2, kListed);
    // The indexes follow the SELECT's column order, so a column added in its middle shifts those
    // after it.
    return AllRows(*statement, [](const Statement& row) {
        ChipRequest request;
        request.id = row.Int(0);
        request.club = row.Int(1);
        request.clubName = row.Text(2);
        request.username = row.Text(3);
        request.amount = row.Int(4);
        request.time = row.Text(5);
        request.status = StatusFromName(row.Text(6));
        request.decided = row.Text(7);
        request.decidedBy = row.Text(8);
        request.reason = row.Text(9);
        return request;
    });
}

// Tests for a decision before it tests for a disbanded club, so an error of kind Refused means
// that the request is still undecided. Refuse depends on that order.
realtime::Expected<ChipApproval, ChipDecisionError> SqliteChipRequests::Waiting(std::int64_t id) {
    auto statement = db_->Prepare(R"sql(
SELECT r.club_id, r.amount, coalesce(d.status, 'waiting'), coalesce(strftime(?2, d.decided), ''),
       c.name, c.disbanded IS NOT NULL
FROM club_chip_requests r JOIN clubs c ON c.id = r.club_id
LEFT JOIN club_chip_decisions d ON d.request_id = r.id WHERE r.id = ?1)sql");
    if (!statement) {
        return MakeUnexpected(Storage(statement.error()));
    }
    statement->Bind(1, id).Bind(2, kIsoUtc);
    switch (statement->Next()) {
    // The statement stays on this row, and the code below reads its columns from there.
    case Statement::Step::Row:
        break;
    case Statement::Step::Done:
        return MakeUnexpected(
            ChipDecisionError{ChipDecisionError::Kind::UnknownId,
                              "No chip request has the id " + std::to_string(id)});
    case Statement::Step::Error:
        return MakeUnexpected(Storage(statement->errorText()));
    }
    const std::string status = statement->Text(2);
    if (status != "waiting") {
        return MakeUnexpected(ChipDecisionError{ChipDecisionError::Kind::Decided,
                                                "Chip request " + std::to_string(id) + " was " +
                                                    status + " already, at " + statement->Text(3)});
    }
    // Stops an approval from minting chips into the bank of a disbanded club.
    if (statement->Int(5) != 0) {
        return MakeUnexpected(ChipDecisionError{
            ChipDecisionError::Kind::Refused,
            "The club " + statement->Text(4) + " has been disbanded; refuse the request instead"});
    }
    return ChipApproval{statement->Int(0), statement->Text(4), statement->Int(1)};
}

// Doesn't look at the request's state: callers run Waiting first, in the same transaction, and
// commit afterwards. The status must be a name StatusFromName knows.
std::optional<ChipDecisionError> SqliteChipRequests::Mark(std::int64_t id, const char* status,
                                                          const std::string& decidedBy,
                                                          const std::string& reason,
                                                          const std::string& time) {
    // The decision's key is the request's: a second one is refused by the database too.
    auto statement = db_->Prepare("INSERT INTO club_chip_decisions (request_id, status, decided, "
                                  "decided_by, reason) VALUES (?1, ?2, ?3, ?4, ?5)");
    if (!statement) {
        return Storage(statement.error());
    }
    statement->Bind(1, id).Bind(2, status).Bind(3, time).Bind(4, decidedBy).Bind(5, reason);
    if (auto error = statement->Run()) {
        return Storage(*error);
    }
    return std::nullopt;
}

realtime::Expected<ChipApproval, ChipDecisionError>
SqliteChipRequests::Approve(std::int64_t id, const std::string& decidedBy,
                            const std::string& time) {
    // The write lock first: whoever decides second reads the first one's decision.
    auto transaction = storage::Transaction::Begin(*db_);
    if (!transaction) {
        return MakeUnexpected(Storage(transaction.error()));
    }
    auto pending = Waiting(id);
    if (!pending) {
        return MakeUnexpected(pending.error());
    }
    if (auto error = Mark(id, "approved", decidedBy, "", time)) {
        return MakeUnexpected(*error);
    }
    // The empty source makes this a mint: chips come into being and aren't taken from another
    // place. Approving request 12 for 500 chips in club 3 puts 500 into the bank of club 3.
    const economy::Movement mint{std::nullopt,
                                 economy::Place::ClubBank(pending->club),
                                 pending->amount,
                                 Numbered(id) + " approved by the " + decidedBy,
                                 {}};
    // Applied inside the open transaction, not in one of its own. A failure here returns before
    // the commit, so the decision written by Mark isn't committed without its chips.
    if (auto error = ledger_.ApplyIn(*transaction, std::span(&mint, 1))) {
        if (error->kind == economy::LedgerError::Kind::Storage) {
            return MakeUnexpected(Storage(error->message));
        }
        // The ledger's other errors become Refused, which keeps a rule it enforces apart from a
        // failing database.
        return MakeUnexpected(ChipDecisionError{ChipDecisionError::Kind::Refused,
                                                "The ledger refused the chips: " + error->message});
    }
    if (auto error = transaction->Commit()) {
        return MakeUnexpected(Storage(*error));
    }
    return std::move(*pending);
}

// Writes a decision with its reason and moves no chips. Unknown and already decided requests end
// it with Waiting's error.
std::optional<ChipDecisionError> SqliteChipRequests::Refuse(std::int64_t id,
                                                            const std::string& decidedBy,
                                                            const std::string& reason,
                                                            const std::string& time) {
    auto transaction = storage::Transaction::Begin(*db_);
    if (!transaction) {
        return Storage(transaction.error());
    }
    auto pending = Waiting(id);
    if (!pending) {
        // A disbanded club's request may still be refused.
        if (pending.error().kind != ChipDecisionError::Kind::Refused) {
            return pending.error();
        }
    }
    // Uses the id and not `pending`, which holds an error when the club is disbanded.
    if (auto error = Mark(id, "refused", decidedBy, reason, time)) {
        return error;
    }
    if (auto error = transaction->Commit()) {
        return Storage(*error);
    }
    return std::nullopt;
}

} // namespace server::clubs
