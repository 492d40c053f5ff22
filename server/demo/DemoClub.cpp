/*
 * Sets up a demo club and keeps it supplied with members, chips and tables. Start runs in a fixed
 * order: it finds or makes the club's ids, which every later step uses, mints the bank, joins
 * newcomers and then pays starting chips out of that bank. Join does the last two steps for a
 * single account, and OpenTables brings the running tables in line with the config. Errors from
 * the store or the mint make Start fail, while trouble with paying chips or opening tables is only
 * logged.
 */
#include "server/demo/DemoClub.h"

#include "server/core/World.h"
#include "server/demo/DemoTables.h"
#include "server/tables/UtcTime.h"

#include <algorithm>
#include <vector>

namespace server::demo {
namespace {

using economy::Place;
using tables::UtcNow;

Chips InHundredths(std::int64_t wholeChips) {
    return wholeChips * kHundredthsPerChip;
}

} // namespace

realtime::Expected<std::unique_ptr<DemoClub>, std::string>
DemoClub::Start(const DemoConfig& config, std::unique_ptr<DemoStore> store,
                std::unique_ptr<clubs::ClubStore> clubs, std::unique_ptr<economy::Ledger> ledger,
                const Log& log) {
    std::unique_ptr<DemoClub> self(
        new DemoClub(config, std::move(store), std::move(clubs), std::move(ledger)));
    const std::string now = UtcNow();
    auto ids = self->store_->FindOrMake({kHouseName, config.clubName, kDescription, now});
    if (!ids) {
        return realtime::MakeUnexpected(ids.error());
    }
    self->ids_ = *ids;
    if (auto error = self->MintBank()) {
        return realtime::MakeUnexpected(*error);
    }
    // Comes before the query below, so that accounts joined here can be among the members it
    // returns.
    if (auto error = self->store_->JoinNewcomers(self->ids_, now)) {
        return realtime::MakeUnexpected(*error);
    }
    // Also those a crash or an empty bank left without them last time.
    auto waiting = self->store_->MembersWithoutStartingChips(self->ids_.club);
    if (!waiting) {
        return realtime::MakeUnexpected(waiting.error());
    }
    self->GiveStartingChips(*waiting, log);
    return self;
}

std::optional<std::string> DemoClub::MintBank() {
    // Zero bank chips means no minting, and the store is not even asked.
    if (config_.bankChips == 0) {
        return std::nullopt;
    }
    auto minted = store_->BankMinted(ids_.club);
    if (!minted) {
        return minted.error();
    }
    // Minted on an earlier start: minting again would add the sum a second time.
    if (*minted) {
        return std::nullopt;
    }
    auto error =
        ledger_->Mint(Place::ClubBank(ids_.club), InHundredths(config_.bankChips), kBankReason);
    if (!error) {
        return std::nullopt;
    }
    // A process that raced this one minted it first: the schema lets only one row through.
    auto again = store_->BankMinted(ids_.club);
    if (again && *again) {
        return std::nullopt;
    }
    return "the demo bank cannot be minted: " + error->message;
}

// An account that cannot be added gets no chips; failing to pay the chips does not undo the
// membership.
void DemoClub::Join(std::int64_t account, const Log& log) {
    if (auto error = clubs_->AddMember(ids_.club, account, UtcNow())) {
        log("demo: account " + std::to_string(account) + " cannot join the demo club: " + *error);
        return;
    }
    GiveStartingChips(std::span(&account, 1), log);
}

void DemoClub::OpenTables(World& world, tables::TableRooms& rooms, const Log& log) {
    for (auto& table : DemoTables(config_)) {
        // A table of the same name in another club is never closed here; Open below decides what
        // happens then.
        if (const auto running = rooms.directory().Find(table.name);
            running && running->club == ids_.club) {
            // Only these three settings are compared, so a change to anything else leaves the
            // running table as it is.
            if (running->table.type == table.type && running->table.boot == table.boot &&
                running->table.botSeats == table.botSeats) {
                continue;
            }
            if (auto error = rooms.Close(world, table.name)) {
                log("demo: the table " + table.name +
                    " cannot close to take its new settings: " + *error);
                continue;
            }
        }
        // Copied first, because the table is moved into Open and the log line still needs its
        // name.
        const std::string name = table.name;
        if (auto opened = rooms.Open(world, ids_.club, std::move(table)); !opened) {
            log("demo: the table " + name + " cannot open: " + opened.error().message);
        }
    }
}

void DemoClub::GiveStartingChips(std::span<const std::int64_t> members, const Log& log) {
    // The zero check also protects the division by the share below.
    if (members.empty() || config_.memberChips == 0) {
        return;
    }
    const Chips each = InHundredths(config_.memberChips);
    auto bank = ledger_->Balance(Place::ClubBank(ids_.club));
    if (!bank) {
        log("demo: the demo bank cannot be read: " + bank.error().message);
        return;
    }
    // Whole shares only: a bank of 1000 with 300 each covers 3, so of 5 members the first 3 are
    // paid and the last 2 are reported below.
    const auto covered = std::min(members.size(), static_cast<std::size_t>(*bank / each));
    for (std::size_t first = 0; first < covered; first += kBatch) {
        // The last batch may be shorter: 5 covered members in batches of 2 would go as 2, 2 and 1.
        const auto batch = members.subspan(first, std::min(kBatch, covered - first));
        std::vector<economy::Movement> movements;
        for (const std::int64_t member : batch) {
            movements.push_back({Place::ClubBank(ids_.club),
                                 Place::ClubMember(ids_.club, member),
                                 each,
                                 kStartingChipsReason,
                                 {}});
        }
        // A result here is an error. The members are then tried one by one, so that one refused
        // movement does not cost the rest of the batch their chips.
        if (ledger_->Apply(movements)) {
            GiveEach(batch, log);
        }
    }
    if (covered < members.size()) {
        log("demo: the demo bank holds " + economy::ChipsText(*bank) +
            " chips, too few for the starting chips of " +
            std::to_string(members.size() - covered) + " member(s), who joined without them");
    }
}

void DemoClub::GiveEach(std::span<const std::int64_t> members, const Log& log) {
    const Chips each = InHundredths(config_.memberChips);
    for (const std::int64_t member : members) {
        const auto error =
            ledger_->Transfer(Place::ClubBank(ids_.club), Place::ClubMember(ids_.club, member),
                              each, kStartingChipsReason);
        if (!error) {
            continue;
        }
        // A refused transfer is no problem when the store says the member already has the chips.
        // If the store cannot be read, the failure is logged as well.
        auto given = store_->GotStartingChips(ids_.club, member);
        if (!given || !*given) {
            log("demo: account " + std::to_string(member) +
                " joined without starting chips: " + error->message);
        }
    }
}

} // namespace server::demo
