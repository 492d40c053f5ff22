/*
 * Joins the parts of the club service: it holds the stores and the ledger, lends them to the
 * groups of commands and registers the handlers of them all. Two commands are answered here: the
 * details of the asker's clubs and the running tables of one club. Both have the gate prove the
 * asker first, and both end in one answer, either the complete list or a refusal.
 */
#include "server/clubs/ClubsExtension.h"

#include "server/clubs/ClubRecord.h"
#include "server/clubs/ClubReply.h"
#include "server/clubs/ClubTime.h"
#include "server/clubs/SqliteChipRequests.h"
#include "server/clubs/SqliteClubStore.h"
#include "server/core/RequestParams.h"
#include "server/core/Server.h"
#include "server/core/User.h"
#include "server/core/World.h"

#include <algorithm>

namespace server::clubs {
namespace {

constexpr const char* kClubDetails = "ClubDetails";
// Both the command's name and the key of the list in its answer, so changing it changes both.
constexpr const char* kRunningTables = "GetRunningTables";

} // namespace

// Members are initialised in the order the class declares them, not the order written here. The
// stores, the ledger and the tables must therefore be declared before the gate, the totals and the
// command groups, which are built from references to them. Those use the members and not the
// parameters, which are empty once moved from.
ClubsExtension::ClubsExtension(std::unique_ptr<ClubStore> store,
                               std::unique_ptr<economy::Ledger> ledger,
                               std::unique_ptr<ChipRequests> chipRequests,
                               std::shared_ptr<tables::TableDirectory> tables, Chips approvedAtOnce)
    : store_(std::move(store)), ledger_(std::move(ledger)), chipRequests_(std::move(chipRequests)),
      tables_(std::move(tables)), gate_(*store_), play_(*store_),
      membership_({*store_, *ledger_, *tables_, gate_, play_, *chipRequests_, approvedAtOnce}),
      joinRequests_({*store_, *ledger_, *tables_, gate_, play_, *chipRequests_, approvedAtOnce}),
      counter_({*store_, *ledger_, *tables_, gate_, play_, *chipRequests_, approvedAtOnce}),
      statistics_({*store_, *ledger_, *tables_, gate_, play_, *chipRequests_, approvedAtOnce}) {
    // The handlers keep a bare `this`, so they must not be called after the extension is gone.
    Handle(kClubDetails, [this](World& world, const ExtensionRequest& request) {
        HandleClubDetails(world, request);
    });
    Handle(kRunningTables, [this](World& world, const ExtensionRequest& request) {
        HandleRunningTables(world, request);
    });
    Add(membership_.Commands());
    Add(joinRequests_.Commands());
    Add(counter_.Commands());
    Add(statistics_.Commands());
}

// Takes the map by value, so that each handler can be moved out of it.
void ClubsExtension::Add(ClubCommands commands) {
    for (auto& [command, handler] : commands) {
        Handle(command, std::move(handler));
    }
}

std::optional<std::string> ClubsExtension::AttachTo(Server& server,
                                                    std::shared_ptr<storage::Database> db,
                                                    const std::string& zone,
                                                    std::shared_ptr<tables::TableDirectory> tables,
                                                    Chips approvedAtOnce) {
    auto ledger = std::make_unique<economy::Ledger>(db);
    // Has to come before `ledger` is moved from below. Moving the unique_ptr leaves the Ledger
    // itself at the same address, so a reference to it taken here stays valid inside the
    // extension.
    auto chipRequests = std::make_unique<SqliteChipRequests>(db, *ledger);
    auto extension = std::make_shared<ClubsExtension>(std::make_unique<SqliteClubStore>(db),
                                                      std::move(ledger), std::move(chipRequests),
                                                      std::move(tables), approvedAtOnce);
    std::optional<std::string> error;
    // The lambda captures locals by reference and `error` is read right after, so this relies on
    // Run having finished the function when it returns.
    server.Run([&](World& world) {
        const auto zones = world.ZoneNames();
        // An unknown zone is reported to the caller and nothing is attached; the extension is then
        // destroyed with the local pointer.
        if (std::find(zones.begin(), zones.end(), zone) == zones.end()) {
            error = "clubs: the zone " + zone + " does not exist";
            return;
        }
        world.extensions().Attach(zone, "", std::move(extension));
    });
    return error;
}

void ClubsExtension::HandleClubDetails(World& world, const ExtensionRequest& request) {
    const auto account = gate_.Proved(world, request);
    if (!account) {
        return;
    }
    auto clubs = store_->ClubsOf(*account);
    if (!clubs) {
        gate_.Unavailable(world, request, clubs.error());
        return;
    }
    std::vector<std::string> records;
    // One record that fails refuses the whole request, so the asker never takes a partial list for
    // all his clubs. An asker without clubs gets an empty list and a success.
    for (const Club& club : *clubs) {
        auto record = Record(club, *account);
        if (!record) {
            gate_.Unavailable(world, request, record.error());
            return;
        }
        records.push_back(std::move(*record));
    }
    realtime::DataObject answer;
    answer.PutUtfStringArray("clubDetails", std::move(records));
    Answer(world, request, std::move(answer));
}

// Gathers one club's view from the store, the ledger, the running totals and the table directory;
// the first error ends it and goes back to the caller, who refuses. Membership is not checked
// here: the club must come from ClubsOf for the same asker. The bank, the hands and the total
// winnings are shown to him in full, whether he is the manager or not.
realtime::Expected<std::string, std::string> ClubsExtension::Record(const Club& club,
                                                                    std::int64_t asker) {
    auto members = store_->MembersOf(club.id);
    if (!members) {
        return realtime::MakeUnexpected(members.error());
    }
    auto bank = ledger_->Balance(economy::Place::ClubBank(club.id));
    if (!bank) {
        return realtime::MakeUnexpected(bank.error().message);
    }
    auto play = play_.Of(club.id);
    if (!play) {
        return realtime::MakeUnexpected(play.error());
    }
    ClubView view;
    view.bank = *bank;
    view.hands = play->hands;
    view.totalWinnings = play->winnings;
    // The manager sees every member and trade; a member sees himself and his own alone.
    const bool manager = club.managerId == asker;
    // Taken from the full list, before the filter below: in a club of 12, an ordinary member gets
    // one entry, his own, and a count of 12.
    view.memberCount = static_cast<std::int64_t>(members->size());
    for (const ClubMember& member : *members) {
        // Filtering before the balance is read means an ordinary member's record costs one such
        // read, not one for each member.
        if (!manager && member.accountId != asker) {
            continue;
        }
        auto chips = ledger_->Balance(economy::Place::ClubMember(club.id, member.accountId));
        if (!chips) {
            return realtime::MakeUnexpected(chips.error().message);
        }
        // operator[] gives a member who has not played an empty entry. `play` is a copy of the
        // kept total, so the entry is not added there.
        view.members.push_back({member, *chips, play->members[member.accountId]});
    }
    auto trades = store_->TradesOf(club.id);
    if (!trades) {
        return realtime::MakeUnexpected(trades.error());
    }
    for (ClubTrade& trade : *trades) {
        // The filter works on what TradesOf returned, at most kTradesListed for the whole club, so
        // a member gets his own trades among those latest ones.
        if (manager || trade.memberId == asker) {
            view.trades.push_back(std::move(trade));
        }
    }
    for (const auto& table : tables_->RunningIn(club.id)) {
        view.tables.push_back(table.name);
    }
    return ClubRecord(club, view);
}

// Sends the records of the tables running in the club the request names. Any member may ask, not
// just the manager.
void ClubsExtension::HandleRunningTables(World& world, const ExtensionRequest& request) {
    const auto account = gate_.Proved(world, request);
    if (!account) {
        return;
    }
    RequestParams in(*request.params);
    const auto* clubText = in.Required<std::string>("clubid");
    // Tested before `clubText` is dereferenced, since a parameter that could not be read is
    // reported through `in`.
    if (!in.ok()) {
        Refuse(world, request, *in.refusal());
        return;
    }
    // Nothing here means that the gate has already refused, be it a bad id, a club he is not in or
    // a storage error.
    const auto member = gate_.MemberOf(world, request, *account, *clubText);
    if (!member) {
        return;
    }
    // Read once for all the records, so that every table in the answer is described as of the same
    // moment.
    const std::string now = NowUtc();
    std::vector<std::string> records;
    for (const auto& table : tables_->RunningIn(member->club.id)) {
        records.push_back(tables::TableRecord(table, now));
    }
    realtime::DataObject answer;
    answer.PutUtfStringArray(kRunningTables, std::move(records));
    Answer(world, request, std::move(answer));
}

} // namespace server::clubs
