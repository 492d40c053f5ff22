#pragma once

#include "realtime/Expected.h"
#include "server/economy/Place.h"
#include "server/economy/WireChips.h"
#include "server/storage/Database.h"
#include "server/storage/Transaction.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server::economy {

// Why chips did not move: a refusal the player may read ("Not enough chips"), or the database
// failing, whose text is for the log.
struct LedgerError {
    enum class Kind { Refused, Storage } kind;
    std::string message;
};

// The table and hand a movement belongs to, where there is one.
struct HandRef {
    std::optional<std::int64_t> tableId;
    std::optional<std::int64_t> handId;
};

// One movement of chips. Without `from` the chips are minted, without `to` they are burned.
struct Movement {
    std::optional<Place> from;
    std::optional<Place> to;
    Chips amount = 0;
    std::string reason;
    HandRef hand;
};

// A place whose balance is not what its ledger rows add up to.
struct Discrepancy {
    Place place;
    Chips held;
    Chips recorded;
};

struct AuditReport {
    // At most this many discrepancies are listed.
    static constexpr int kListed = 20;

    Chips minted = 0;
    Chips burned = 0;
    // The sum of every place's balance.
    Chips held = 0;
    std::vector<Discrepancy> discrepancies;

    bool ok() const { return held == minted - burned && discrepancies.empty(); }
    // "ok: 120.00 chips held, ..." or what is wrong, for the log.
    std::string Summary() const;
};

// Every chip of the server, in the database's chip_places and chip_ledger tables and, for a
// player's own balance, the account's amount. Each call is one transaction that writes the new
// balances together with one ledger row per movement, so that a chip is always in exactly one
// place and the ledger explains every balance. Amounts are hundredths of a chip. On the
// database's thread only (the logic strand), outside any other transaction.
class Ledger {
public:
    // `ceiling`: the most one movement may carry.
    explicit Ledger(std::shared_ptr<storage::Database> db, Chips ceiling = kDefaultCeiling)
        : db_(std::move(db)), ceiling_(ceiling) {}

    std::optional<LedgerError> Mint(const Place& to, Chips amount, std::string reason);
    std::optional<LedgerError> Burn(const Place& from, Chips amount, std::string reason);
    std::optional<LedgerError> Transfer(const Place& from, const Place& to, Chips amount,
                                        std::string reason, HandRef hand = {});
    // Every movement in order, or none of them: a hand's settlement is one call.
    std::optional<LedgerError> Apply(std::span<const Movement> movements);
    // As Apply, inside the caller's open transaction, so that the movements commit together with
    // what else it writes; after an error the caller lets the transaction roll back.
    std::optional<LedgerError> ApplyIn(storage::Transaction& open,
                                       std::span<const Movement> movements);

    realtime::Expected<Chips, LedgerError> Balance(const Place& place);
    // The places of `kind` that `owner` has holding chips (not players' balances), by member:
    // a table's stakes, a club's members' chips.
    realtime::Expected<std::vector<std::pair<Place, Chips>>, LedgerError>
    Holdings(PlaceKind kind, std::int64_t owner);
    // Whether the sum of all places is what was ever minted minus what was ever burned, and
    // whether each place's balance is what its ledger rows add up to.
    realtime::Expected<AuditReport, std::string> Audit();

private:
    std::optional<LedgerError> Move(const Movement& movement);
    std::optional<LedgerError> Check(const Movement& movement) const;
    std::optional<LedgerError> Write(const Place& place, Chips balance);
    std::optional<LedgerError> Record(const Movement& movement);
    // One of the statements every movement runs, prepared on first use and reset for each
    // later one: a hand's settlement runs the same few statements many times.
    realtime::Expected<storage::Statement*, LedgerError> Reused(std::string_view sql);

    std::shared_ptr<storage::Database> db_;
    Chips ceiling_;
    std::map<std::string, storage::Statement, std::less<>> reused_;
};

} // namespace server::economy
