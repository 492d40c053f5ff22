#include "server/clubs/ClubsExtension.h"

#include "server/clubs/ClubRecord.h"
#include "server/clubs/SqliteClubStore.h"
#include "server/core/RequestParams.h"
#include "server/core/Server.h"
#include "server/core/User.h"
#include "server/core/World.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>

namespace server::clubs {
namespace {

constexpr const char* kClubDetails = "ClubDetails";
constexpr const char* kRunningTables = "GetRunningTables";

std::string Now() {
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

// A club id as the client sends it: decimal digits only.
std::optional<std::int64_t> ParseClubId(const std::string& text) {
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc{} || end != text.data() + text.size() || id <= 0) {
        return std::nullopt;
    }
    return id;
}

void Refuse(World& world, const ExtensionRequest& request, const std::string& message) {
    realtime::DataObject answer;
    answer.PutBool("status", false);
    answer.PutUtfString("message", message);
    world.SendExtensionResponse(request.command, answer, request.user, request.room.get());
}

} // namespace

ClubsExtension::ClubsExtension(std::unique_ptr<ClubStore> store,
                               std::unique_ptr<economy::Ledger> ledger,
                               std::shared_ptr<tables::TableDirectory> tables)
    : store_(std::move(store)), ledger_(std::move(ledger)), tables_(std::move(tables)) {
    Handle(kClubDetails, [this](World& world, const ExtensionRequest& request) {
        HandleClubDetails(world, request);
    });
    Handle(kRunningTables, [this](World& world, const ExtensionRequest& request) {
        HandleRunningTables(world, request);
    });
}

std::optional<std::string>
ClubsExtension::AttachTo(Server& server, std::shared_ptr<storage::Database> db,
                         const std::string& zone, std::shared_ptr<tables::TableDirectory> tables) {
    auto extension =
        std::make_shared<ClubsExtension>(std::make_unique<SqliteClubStore>(db),
                                         std::make_unique<economy::Ledger>(db), std::move(tables));
    std::optional<std::string> error;
    server.Run([&](World& world) {
        const auto zones = world.ZoneNames();
        if (std::find(zones.begin(), zones.end(), zone) == zones.end()) {
            error = "clubs: the zone " + zone + " does not exist";
            return;
        }
        world.extensions().Attach(zone, "", std::move(extension));
    });
    return error;
}

std::optional<std::int64_t> ClubsExtension::ProvedAccount(World& world,
                                                          const ExtensionRequest& request) {
    if (!request.user->authenticated()) {
        Refuse(world, request, kNotSignedIn);
        return std::nullopt;
    }
    auto account = store_->AccountOf(request.user->name());
    if (!account) {
        Unavailable(world, request, account.error());
        return std::nullopt;
    }
    if (!*account) {
        // A proved name whose account has gone: as good as no sign-in.
        Refuse(world, request, kNotSignedIn);
        return std::nullopt;
    }
    return **account;
}

void ClubsExtension::HandleClubDetails(World& world, const ExtensionRequest& request) {
    const auto account = ProvedAccount(world, request);
    if (!account) {
        return;
    }
    auto clubs = store_->ClubsOf(*account);
    if (!clubs) {
        Unavailable(world, request, clubs.error());
        return;
    }
    std::vector<std::string> records;
    for (const Club& club : *clubs) {
        auto record = Record(club, *account);
        if (!record) {
            Unavailable(world, request, record.error());
            return;
        }
        records.push_back(std::move(*record));
    }
    realtime::DataObject answer;
    answer.PutBool("status", true);
    answer.PutUtfStringArray("clubDetails", std::move(records));
    world.SendExtensionResponse(request.command, answer, request.user, request.room.get());
}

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
    ClubView view;
    view.bank = *bank;
    // The manager sees every member and trade; a member sees himself and his own alone.
    const bool manager = club.managerId == asker;
    for (const ClubMember& member : *members) {
        view.totalWinnings += member.winnings;
        if (!manager && member.accountId != asker) {
            continue;
        }
        auto chips = ledger_->Balance(economy::Place::ClubMember(club.id, member.accountId));
        if (!chips) {
            return realtime::MakeUnexpected(chips.error().message);
        }
        view.members.push_back({member, *chips});
    }
    auto trades = store_->TradesOf(club.id);
    if (!trades) {
        return realtime::MakeUnexpected(trades.error());
    }
    for (ClubTrade& trade : *trades) {
        if (manager || trade.memberId == asker) {
            view.trades.push_back(std::move(trade));
        }
    }
    for (const auto& table : tables_->RunningIn(club.id)) {
        view.tables.push_back(table.name);
    }
    return ClubRecord(club, view);
}

void ClubsExtension::HandleRunningTables(World& world, const ExtensionRequest& request) {
    const auto account = ProvedAccount(world, request);
    if (!account) {
        return;
    }
    RequestParams in(*request.params);
    const auto* clubText = in.Required<std::string>("clubid");
    if (!in.ok()) {
        Refuse(world, request, *in.refusal());
        return;
    }
    // An id that names no club gets the same answer as another club's: ids reveal nothing.
    const auto club = ParseClubId(*clubText);
    if (!club) {
        Refuse(world, request, kNotMember);
        return;
    }
    auto member = store_->IsMember(*club, *account);
    if (!member) {
        Unavailable(world, request, member.error());
        return;
    }
    if (!*member) {
        Refuse(world, request, kNotMember);
        return;
    }
    const std::string now = Now();
    std::vector<std::string> records;
    for (const auto& table : tables_->RunningIn(*club)) {
        records.push_back(tables::TableRecord(table, now));
    }
    realtime::DataObject answer;
    answer.PutBool("status", true);
    answer.PutUtfStringArray(kRunningTables, std::move(records));
    world.SendExtensionResponse(request.command, answer, request.user, request.room.get());
}

void ClubsExtension::Unavailable(World& world, const ExtensionRequest& request,
                                 const std::string& detail) {
    world.Log("clubs: " + request.command + " failed: " + detail);
    Refuse(world, request, kUnavailable);
}

} // namespace server::clubs
