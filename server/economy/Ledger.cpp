/*
 * Moves chips between places and records each movement, so that balances can be checked against
 * their history. Mint, Burn and Transfer build one Movement and hand it to Apply, which wraps
 * ApplyIn in a transaction; ApplyIn puts every movement through Check before Move touches the
 * database. Move reads and rewrites the source's balance, then the destination's, and adds the
 * ledger row. Players' balances sit in accounts and all others in chip_places, a split that
 * Balance, Write and Audit must follow alike. The statements of Balance, Write and Record are kept
 * in reused_ and shared between calls.
 */
#include "server/economy/Ledger.h"

#include "server/storage/Transaction.h"

#include <cstdint>
#include <limits>

namespace server::economy {
namespace {

using storage::Statement;

LedgerError Refused(std::string message) {
    return {LedgerError::Kind::Refused, std::move(message)};
}

LedgerError Storage(std::string message) {
    return {LedgerError::Kind::Storage, std::move(message)};
}

// The kinds whose places are told apart by member as well as owner; for the others Check insists
// on member 0.
bool HasMember(PlaceKind kind) {
    return kind == PlaceKind::ClubMember || kind == PlaceKind::TableStake;
}

// Binds a place at `first`, `first + 1` and `first + 2` (kind, owner, member).
void BindPlace(Statement& statement, int first, const Place& place) {
    statement.Bind(first, PlaceKindName(place.kind))
        .Bind(first + 1, place.owner)
        .Bind(first + 2, place.member);
}

} // namespace

std::string AuditReport::Summary() const {
    std::string text = (ok() ? "ok: " : "discrepancy: ") + ChipsText(held) + " chips held, " +
                       ChipsText(minted) + " minted, " + ChipsText(burned) + " burned";
    // With 12500 held, 12000 minted and 0 burned, 500 hundredths are unexplained. Two places wrong
    // by opposite amounts cancel out here, so the report can say "discrepancy" without this part
    // and only list the places.
    if (held != minted - burned) {
        text += ", " + ChipsText(held - (minted - burned)) + " unexplained";
    }
    for (const auto& wrong : discrepancies) {
        text += "; " + Describe(wrong.place) + " holds " + ChipsText(wrong.held) +
                ", its ledger says " + ChipsText(wrong.recorded);
    }
    return text;
}

std::optional<LedgerError> Ledger::Mint(const Place& to, Chips amount, std::string reason) {
    const Movement movement{std::nullopt, to, amount, std::move(reason), {}};
    return Apply(std::span(&movement, 1));
}

std::optional<LedgerError> Ledger::Burn(const Place& from, Chips amount, std::string reason) {
    const Movement movement{from, std::nullopt, amount, std::move(reason), {}};
    return Apply(std::span(&movement, 1));
}

std::optional<LedgerError> Ledger::Transfer(const Place& from, const Place& to, Chips amount,
                                            std::string reason, HandRef hand) {
    const Movement movement{from, to, amount, std::move(reason), hand};
    return Apply(std::span(&movement, 1));
}

std::optional<LedgerError> Ledger::Apply(std::span<const Movement> movements) {
    auto transaction = storage::Transaction::Begin(*db_);
    if (!transaction) {
        return Storage(transaction.error());
    }
    // Returning before the commit is what undoes the movements already written.
    if (auto failed = ApplyIn(*transaction, movements)) {
        return failed;
    }
    if (auto error = transaction->Commit()) {
        return Storage(*error);
    }
    return std::nullopt;
}

// The transaction is not used, only asked for, so that a caller cannot forget to open one.
std::optional<LedgerError> Ledger::ApplyIn(storage::Transaction&,
                                           std::span<const Movement> movements) {
    // All movements are checked before the first is written, so a malformed one late in the batch
    // costs no database work.
    for (const auto& movement : movements) {
        if (auto refused = Check(movement)) {
            return refused;
        }
    }
    // Each movement sees the balances the ones before it left; the first that fails takes the
    // whole batch back with the transaction.
    for (const auto& movement : movements) {
        if (auto failed = Move(movement)) {
            return failed;
        }
    }
    return std::nullopt;
}

// Covers what can be judged from the movement alone; whether the chips are there and whether the
// new balance fits is left to Move.
std::optional<LedgerError> Ledger::Check(const Movement& movement) const {
    // Move relies on this. With an amount of -500 its "not enough" test would pass and the source
    // would gain 500.
    if (movement.amount <= 0) {
        return Refused("Amount must be more than zero");
    }
    if (movement.amount > ceiling_) {
        return Refused("Amount is above the limit of " + ChipsText(ceiling_) + " chips");
    }
    if (!movement.from && !movement.to) {
        return Refused("Chips must come from a place or go to one");
    }
    if (movement.from && movement.to && *movement.from == *movement.to) {
        return Refused("Chips must move between two different places");
    }
    // A stray member would split one place in two. For player 7 with member 3, the balance would
    // change on account 7 while the ledger row named member 3, and Audit, which lists players
    // under member 0, would find both wrong.
    for (const auto& place : {movement.from, movement.to}) {
        if (place && !HasMember(place->kind) && place->member != 0) {
            return Refused("No such place: " + Describe(*place));
        }
    }
    // Lookups such as the demo store's recognise a movement by its reason.
    if (movement.reason.empty()) {
        return Refused("A movement of chips needs a reason");
    }
    return std::nullopt;
}

// Moving 300 from a place with 1000 to one with 200 writes 700, then 500, then the ledger row. A
// failure halfway leaves the earlier writes in the open transaction, so the caller must not commit
// after an error.
std::optional<LedgerError> Ledger::Move(const Movement& movement) {
    if (movement.from) {
        auto held = Balance(*movement.from);
        if (!held) {
            return held.error();
        }
        if (*held < movement.amount) {
            return Refused("Not enough chips");
        }
        if (auto failed = Write(*movement.from, *held - movement.amount)) {
            return failed;
        }
    }
    if (movement.to) {
        auto held = Balance(*movement.to);
        if (!held) {
            return held.error();
        }
        // Compared by subtraction because the sum itself could overflow; the amount is above zero,
        // so the subtraction cannot. The ceiling bounds one movement, not the balance that many of
        // them build up.
        if (*held > std::numeric_limits<Chips>::max() - movement.amount) {
            return Refused("The balance would be too large");
        }
        if (auto failed = Write(*movement.to, *held + movement.amount)) {
            return failed;
        }
    }
    return Record(movement);
}

realtime::Expected<Chips, LedgerError> Ledger::Balance(const Place& place) {
    const bool player = place.kind == PlaceKind::Player;
    auto reused = Reused(player ? "SELECT amount FROM accounts WHERE id = ?"
                                : "SELECT balance FROM chip_places WHERE kind = ? AND owner = ? "
                                  "AND member = ?");
    if (!reused) {
        return realtime::MakeUnexpected(reused.error());
    }
    Statement* statement = *reused;
    if (player) {
        statement->Bind(1, place.owner);
    } else {
        BindPlace(*statement, 1, place);
    }
    switch (statement->Next()) {
    case Statement::Step::Row: {
        // Copied out first, since the row can no longer be read after the reset.
        const Chips held = statement->Int(0);
        // A query left at its row would keep its read of the file open.
        statement->Reset();
        return held;
    }
    case Statement::Step::Done:
        // A player without a row is an account that does not exist. Any other place without one is
        // merely empty, as Write deletes the row when the balance reaches 0.
        if (player) {
            return realtime::MakeUnexpected(Refused("No such player"));
        }
        return Chips{0};
    case Statement::Step::Error:
        break;
    }
    return realtime::MakeUnexpected(Storage(statement->errorText()));
}

// The SQL text is the key, so callers with the same text share one statement and must be done with
// it before asking again. Move can read two places in turn because Balance returns a plain number.
// The pointer stays valid as more statements are added, since a std::map does not move its
// elements.
realtime::Expected<Statement*, LedgerError> Ledger::Reused(std::string_view sql) {
    if (auto found = reused_.find(sql); found != reused_.end()) {
        // Record counts on the reset clearing the values of the last run: a mint after a transfer
        // would otherwise be recorded with the transfer's source.
        return &found->second.Reset();
    }
    auto prepared = db_->Prepare(sql);
    if (!prepared) {
        return realtime::MakeUnexpected(Storage(prepared.error()));
    }
    return &reused_.try_emplace(std::string(sql), std::move(*prepared)).first->second;
}

realtime::Expected<std::vector<std::pair<Place, Chips>>, LedgerError>
Ledger::Holdings(PlaceKind kind, std::int64_t owner) {
    // Needs no filter on the balance, because Write leaves no row for a place at 0.
    auto statement = db_->Prepare("SELECT member, balance FROM chip_places WHERE kind = ? AND "
                                  "owner = ? ORDER BY member");
    if (!statement) {
        return realtime::MakeUnexpected(Storage(statement.error()));
    }
    statement->Bind(1, PlaceKindName(kind)).Bind(2, owner);
    std::vector<std::pair<Place, Chips>> holdings;
    while (true) {
        switch (statement->Next()) {
        case Statement::Step::Row:
            holdings.emplace_back(Place{kind, owner, statement->Int(0)}, statement->Int(1));
            continue;
        case Statement::Step::Done:
            return holdings;
        case Statement::Step::Error:
            return realtime::MakeUnexpected(Storage(statement->errorText()));
        }
    }
}

std::optional<LedgerError> Ledger::Write(const Place& place, Chips balance) {
    const bool player = place.kind == PlaceKind::Player;
    // An empty place leaves no row behind: stakes of tables long closed would pile up.
    const bool empty = !player && balance == 0;
    // A stake going to 500 is inserted or overwritten, and one going to 0 is deleted; a player
    // going to 0 keeps his account row. The UPDATE would quietly change nothing for an unknown
    // player, but Move has called Balance before, which refuses him.
    auto reused =
        Reused(player  ? "UPDATE accounts SET amount = ? WHERE id = ?"
               : empty ? "DELETE FROM chip_places WHERE kind = ? AND owner = ? AND member = ?"
                       : "INSERT INTO chip_places (kind, owner, member, balance) VALUES (?, ?, ?, "
                         "?) ON CONFLICT (kind, owner, member) DO UPDATE SET balance = "
                         "excluded.balance");
    if (!reused) {
        return reused.error();
    }
    Statement* statement = *reused;
    if (player) {
        statement->Bind(1, balance).Bind(2, place.owner);
    } else {
        // Kind, owner and member are the first three values in both the DELETE and the INSERT, so
        // one call serves both; only the INSERT has a fourth.
        BindPlace(*statement, 1, place);
        if (!empty) {
            statement->Bind(4, balance);
        }
    }
    if (auto error = statement->Run()) {
        return Storage(*error);
    }
    return std::nullopt;
}

std::optional<LedgerError> Ledger::Record(const Movement& movement) {
    auto reused =
        Reused("INSERT INTO chip_ledger (from_kind, from_owner, from_member, to_kind, to_owner, "
               "to_member, amount, reason, time, table_id, hand_id) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, datetime('now'), ?, ?)");
    if (!reused) {
        return reused.error();
    }
    Statement* statement = *reused;
    // Positions left unbound are NULL: no source for a mint, no destination for a burn.
    if (movement.from) {
        BindPlace(*statement, 1, *movement.from);
    }
    if (movement.to) {
        BindPlace(*statement, 4, *movement.to);
    }
    // The source takes positions 1 to 3 and the destination 4 to 6, so the amount follows at 7. A
    // change to the column list has to keep these numbers in step.
    statement->Bind(7, movement.amount).Bind(8, movement.reason);
    if (movement.hand.tableId) {
        statement->Bind(9, *movement.hand.tableId);
    }
    if (movement.hand.handId) {
        statement->Bind(10, *movement.hand.handId);
    }
    if (auto error = statement->Run()) {
        return Storage(*error);
    }
    return std::nullopt;
}

realtime::Expected<AuditReport, std::string> Ledger::Audit() {
    // Under the write lock, so that both reads see the same chips; nothing is written.
    auto transaction = storage::Transaction::Begin(*db_);
    if (!transaction) {
        return realtime::MakeUnexpected(transaction.error());
    }
    // sum() fails on an overflow rather than going inexact.
    auto totals =
        db_->Prepare("SELECT (SELECT coalesce(sum(amount), 0) FROM accounts) + "
                     "(SELECT coalesce(sum(balance), 0) FROM chip_places), "
                     "(SELECT coalesce(sum(amount), 0) FROM chip_ledger WHERE from_kind IS NULL), "
                     "(SELECT coalesce(sum(amount), 0) FROM chip_ledger WHERE to_kind IS NULL)");
    if (!totals) {
        return realtime::MakeUnexpected("cannot audit the chips: " + totals.error());
    }
    if (totals->Next() != Statement::Step::Row) {
        return realtime::MakeUnexpected("cannot audit the chips: " + totals->errorText());
    }
    AuditReport report;
    report.held = totals->Int(0);
    report.minted = totals->Int(1);
    report.burned = totals->Int(2);
    // Each balance enters as held and each ledger row as recorded, plus at its destination and
    // minus at its source. A place holding 500 with 700 received and 300 sent has 400 recorded, so
    // it is listed. A place without a balance row counts as holding 0, so a missing one shows up
    // too.
    auto places = db_->Prepare(R"sql(
SELECT kind, owner, member, sum(held), sum(recorded) FROM (
    SELECT 'player' AS kind, id AS owner, 0 AS member, amount AS held, 0 AS recorded
        FROM accounts
    UNION ALL SELECT kind, owner, member, balance, 0 FROM chip_places
    UNION ALL SELECT to_kind, to_owner, to_member, 0, amount FROM chip_ledger
        WHERE to_kind IS NOT NULL
    UNION ALL SELECT from_kind, from_owner, from_member, 0, -amount FROM chip_ledger
        WHERE from_kind IS NOT NULL)
GROUP BY kind, owner, member HAVING sum(held) <> sum(recorded)
ORDER BY kind, owner, member LIMIT ?)sql");
    if (!places) {
        return realtime::MakeUnexpected("cannot audit the chips: " + places.error());
    }
    // The limit shortens only the list; the totals above still cover every place.
    places->Bind(1, std::int64_t{AuditReport::kListed});
    Statement::Step step;
    while ((step = places->Next()) == Statement::Step::Row) {
        // The names come from stored rows, so one that matches no kind ends the audit with an
        // error instead of being left out of the report.
        const auto kind = PlaceKindFromName(places->Text(0));
        if (!kind) {
            return realtime::MakeUnexpected("the ledger names an unknown place: " +
                                            places->Text(0));
        }
        report.discrepancies.push_back(
            {Place{*kind, places->Int(1), places->Int(2)}, places->Int(3), places->Int(4)});
    }
    // The loop ends on an error as well as on the last row; without this test a list cut short
    // would pass for a complete one.
    if (step == Statement::Step::Error) {
        return realtime::MakeUnexpected("cannot audit the chips: " + places->errorText());
    }
    return report;
}

} // namespace server::economy
