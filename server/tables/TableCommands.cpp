/*
 * Answers the commands that create, find and look up club tables, and decides who may enter their
 * rooms. AttachTo reopens the stored tables and then registers the handlers and the room guard. A
 * handler first proves the asker's account, then reads its parameters, checks the club and ends in
 * one answer, through Answer, Refuse or Unavailable. A successful answer carries only a table's
 * name; MayEnter checks membership again at the room itself. Changes to a club's tables arrive
 * through ClubChanged, which holds them back while a creation is running.
 */
#include "server/tables/TableCommands.h"

#include "server/clubs/ClubUpdates.h"
#include "server/clubs/SqliteClubStore.h"
#include "server/core/RequestParams.h"
#include "server/core/Room.h"
#include "server/core/Server.h"
#include "server/core/User.h"
#include "server/core/World.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace server::tables {
namespace {

constexpr const char* kJoinTable = "JoinTable";
constexpr const char* kJoinPrivateRoom = "JoinPrivateRoom";

// A club id as the client sends it: decimal digits only.
std::optional<std::int64_t> ParseClubId(const std::string& text) {
    // from_chars accepts a minus sign, so "-5" is caught only by the test for a positive id. Empty
    // text and overflow set the error, and "12a" stops before the end; all of them give none.
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc{} || end != text.data() + text.size() || id <= 0) {
        return std::nullopt;
    }
    return id;
}

std::string WithoutEndSpaces(const std::string& text) {
    // Only the space character is cut, and inner spaces stay: "  a b " becomes "a b". A name of
    // spaces alone comes back empty, which NameRefusal then turns down.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The answer goes out under the request's own command name, so the handlers of both commands can
// share this.
void Answer(World& world, const ExtensionRequest& request, bool status, const std::string& name) {
    realtime::DataObject answer;
    answer.PutBool("status", status);
    answer.PutUtfString("name", name);
    world.SendExtensionResponse(request.command, answer, request.user, request.room.get());
}

void Refuse(World& world, const ExtensionRequest& request, const std::string& reason) {
    Answer(world, request, false, reason);
}

} // namespace

// The callback keeps a bare `this`, so the object must stay at one address for as long as `rooms_`
// can call it.
TableCommands::TableCommands(std::shared_ptr<storage::Database> db, std::string zone,
                             std::shared_ptr<TableDirectory> directory, TableChoices choices)
    : clubs_(std::make_unique<clubs::SqliteClubStore>(db)), ledger_(db),
      choices_(std::move(choices)), rooms_(db, std::move(zone), std::move(directory)) {
    rooms_.SetClubChanged([this](World& world, std::int64_t club) { ClubChanged(world, club); });
}

realtime::Expected<std::shared_ptr<TableCommands>, std::string>
TableCommands::AttachTo(Server& server, std::shared_ptr<storage::Database> db,
                        const std::string& zone, std::shared_ptr<TableDirectory> directory,
                        TableChoices choices) {
    // The handlers and the guard below each capture this shared pointer, so the object lives as
    // long as one of them is kept, even if the caller drops the result.
    auto commands = std::make_shared<TableCommands>(std::move(db), zone, std::move(directory),
                                                    std::move(choices));
    std::optional<std::string> error;
    // The task writes to `error` and `zone` is captured by reference, so this relies on Run
    // finishing the task before it returns.
    server.Run([&](World& world) {
        const auto zones = world.ZoneNames();
        if (std::find(zones.begin(), zones.end(), zone) == zones.end()) {
            error = "tables: the zone " + zone + " does not exist";
            return;
        }
        // Reopening comes before registration: if it fails, no command or guard is registered and
        // the caller gets the error.
        if (auto reopened = commands->rooms_.Reopen(world)) {
            error = "tables: reading the previous run's tables failed: " + *reopened;
            return;
        }
        // Single commands beside the clubs' extension, which holds the zone's one place.
        world.extensions().Register(zone, "", kJoinTable,
                                    [commands](World& w, const ExtensionRequest& request) {
                                        commands->HandleJoinTable(w, request);
                                    });
        // Learning a table's name is not the same as getting in, so entry to rooms of the table
        // group has its own check.
        world.SetRoomGuard(zone, kTableGroup,
                           [commands](World& w, const User& user, const Room& room) {
                               return commands->MayEnter(w, user, room);
                           });
        world.extensions().Register(zone, "", kJoinPrivateRoom,
                                    [commands](World& w, const ExtensionRequest& request) {
                                        commands->HandleJoinPrivateRoom(w, request);
                                    });
    });
    if (error) {
        return realtime::MakeUnexpected(std::move(*error));
    }
    return commands;
}

// None means the asker has already been answered, so a caller must simply return; refusing again
// would send a second answer.
std::optional<std::int64_t> TableCommands::ProvedAccount(World& world,
                                                         const ExtensionRequest& request) {
    if (!request.user->authenticated()) {
        Refuse(world, request, kNotSignedIn);
        return std::nullopt;
    }
    // The result has two layers: the outer one fails on a storage error, and the inner one is
    // empty when the name has no account.
    auto account = clubs_->AccountOf(request.user->name());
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

// Three outcomes: true, false, or none after a storage error. On false nothing has been sent yet,
// so each caller picks its own refusal text.
std::optional<bool> TableCommands::IsMember(World& world, const ExtensionRequest& request,
                                            std::int64_t club, std::int64_t account) {
    auto member = clubs_->IsMember(club, account);
    if (!member) {
        Unavailable(world, request, member.error());
        return std::nullopt;
    }
    return *member;
}

void TableCommands::HandleJoinTable(World& world, const ExtensionRequest& request) {
    const auto account = ProvedAccount(world, request);
    if (!account) {
        return;
    }
    // The creation form names its table; a quick-join tile does not.
    if (request.params->ContainsKey("tablename")) {
        Create(world, request, *account);
    } else {
        QuickJoin(world, request, *account);
    }
}

// Checks run from the request's shape to the asker's rights, the form's values, the name and the
// bank, and only then is a room opened. The first failure is answered and ends the call.
void TableCommands::Create(World& world, const ExtensionRequest& request, std::int64_t account) {
    RequestParams in(*request.params);
    const auto* boot = in.Required<std::int32_t>("bootAmount");
    const auto* buyIn = in.Required<std::int32_t>("buyIn");
    const auto* turnTime = in.Required<std::int32_t>("turnTime");
    const auto* fee = in.Required<std::int32_t>("fee");
    const auto* minimumPlayers = in.Required<std::int32_t>("minimumPlayer");
    const auto* maximumPlayers = in.Required<std::int32_t>("maxPlayer");
    const auto* autoExtension = in.Required<std::int32_t>("autoExtension");
    const auto* name = in.Required<std::string>("tablename");
    const auto* clubText = in.Required<std::string>("clubId");
    const std::string type = in.Optional<std::string>("type", "");
    const bool ip = in.Optional<bool>("isIp", false);
    const bool gps = in.Optional<bool>("isGps", false);
    const int botSeats = in.Optional<std::int32_t>("botSeats", 0);
    // Always false from the form (a private table is of type "Private"), but of its kind.
    in.Optional<bool>("isPrivate", false);
    // The pointers from Required are dereferenced only below this check; moving a use above it
    // could read through a missing parameter.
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
    // The asker's whole club list is fetched rather than a plain membership test, because the
    // manager's id is needed as well.
    auto clubs = clubs_->ClubsOf(account);
    if (!clubs) {
        Unavailable(world, request, clubs.error());
        return;
    }
    const auto found = std::find_if(clubs->begin(), clubs->end(),
                                    [&](const clubs::Club& each) { return each.id == *club; });
    if (found == clubs->end()) {
        Refuse(world, request, kNotMember);
        return;
    }
    if (found->managerId != account) {
        Refuse(world, request, kNotManager);
        return;
    }
    // The values follow the order of TableForm's fields. All but the type are ints, so two swapped
    // values would still compile and be checked against the wrong choices.
    const TableForm form{*boot,           *buyIn,         *turnTime, *fee,    *minimumPlayers,
                         *maximumPlayers, *autoExtension, type,      botSeats};
    if (auto refusal = choices_.Refusal(form)) {
        Refuse(world, request, *refusal);
        return;
    }
    const std::string tableName = WithoutEndSpaces(*name);
    if (auto refusal = choices_.NameRefusal(tableName)) {
        Refuse(world, request, *refusal);
        return;
    }
    auto bank = ledger_.Balance(economy::Place::ClubBank(*club));
    if (!bank) {
        Unavailable(world, request, bank.error().message);
        return;
    }
    RunningTable table;
    table.name = tableName;
    table.type = type.empty() ? choices_.defaultType : type;
    table.seats = form.maximumPlayers;
    table.minPlayers = form.minimumPlayers;
    table.turnTime = form.turnTime;
    table.autoExtension = form.autoExtension;
    table.botSeats = form.botSeats;
    // The form counts whole chips and the table hundredths, so a boot of 50 is stored as 5000.
    // Converting to Chips first makes the multiplication run in that type.
    table.boot = Chips{form.boot} * kHundredthsPerChip;
    table.fee = Chips{form.fee} * kHundredthsPerChip;
    table.minBuyIn = Chips{form.buyIn} * kHundredthsPerChip;
    table.gps = gps;
    table.ip = ip;
    // Both sides are in hundredths, and a bank holding exactly one boot is enough. This step only
    // compares; it takes nothing from the bank.
    if (*bank < table.boot) {
        Refuse(world, request, kBankTooLow);
        return;
    }
    // The maker reads his answer before the club's news of it.
    heldUpdates_.emplace();
    auto room = rooms_.Open(world, *club, table, account);
    // Takes the collected clubs and ends the holding in one step, before any return below. Were
    // `heldUpdates_` left set, later changes would pile up in it and never be pushed.
    const auto changed = std::exchange(heldUpdates_, std::nullopt);
    if (!room) {
        // A taken name is something the player can correct, so it has its own text; other failures
        // are logged and answered in general terms.
        if (room.error().kind == TableRooms::Refusal::Kind::NameTaken) {
            Refuse(world, request, kNameTaken);
        } else {
            Unavailable(world, request, room.error().message);
        }
        return;
    }
    Answer(world, request, true, tableName);
    for (const auto club : *changed) {
        ClubChanged(world, club);
    }
}

// Picks a table and answers with its name; it neither seats the player nor reserves the seat, so
// the table may have filled by the time he enters.
void TableCommands::QuickJoin(World& world, const ExtensionRequest& request, std::int64_t account) {
    RequestParams in(*request.params);
    const auto* boot = in.Required<std::int32_t>("bootAmount");
    const auto* type = in.Required<std::string>("type");
    const auto* privateOnly = in.Required<bool>("isPrivate");
    if (!in.ok()) {
        Refuse(world, request, *in.refusal());
        return;
    }
    // The club the lobby has open, as it set the user variable.
    const auto* chosen = request.user->variables().TryGet<std::string>("clubId");
    // A variable that is missing, empty or "None" counts as no choice, while other text that is no
    // valid id is answered as a club he does not belong to.
    if (!chosen || chosen->empty() || *chosen == "None") {
        Refuse(world, request, kNoClubChosen);
        return;
    }
    const auto club = ParseClubId(*chosen);
    if (!club) {
        Refuse(world, request, kNotMember);
        return;
    }
    const auto member = IsMember(world, request, *club, account);
    if (!member) {
        return;
    }
    if (!*member) {
        Refuse(world, request, kNotMember);
        return;
    }
    // The fullest table with a free seat, so quick joins fill tables rather than spread out.
    const Chips wanted = Chips{*boot} * kHundredthsPerChip;
    std::optional<RunningTable> best;
    for (auto& table : rooms_.directory().RunningIn(*club)) {
        // An empty type matches any type, but `isPrivate` still has to agree: true with type
        // "Classic" finds nothing, since only "Private" tables count as private.
        const bool fits = table.boot == wanted && (type->empty() || table.type == *type) &&
                          (table.type == "Private") == *privateOnly &&
                          table.currentPlayers < table.seats;
        // The strict comparison keeps the earlier table on a tie: with 2, 4 and 4 players the
        // second one wins.
        if (fits && (!best || table.currentPlayers > best->currentPlayers)) {
            best = std::move(table);
        }
    }
    if (!best) {
        Refuse(world, request, kNoFreeSeat);
        return;
    }
    Answer(world, request, true, best->name);
}

void TableCommands::HandleJoinPrivateRoom(World& world, const ExtensionRequest& request) {
    const auto account = ProvedAccount(world, request);
    if (!account) {
        return;
    }
    RequestParams in(*request.params);
    const auto* name = in.Required<std::string>("roomName");
    if (!in.ok()) {
        Refuse(world, request, *in.refusal());
        return;
    }
    // Another club's table reads as no table at all: names reveal nothing.
    const auto table = rooms_.directory().Find(*name);
    if (!table) {
        Refuse(world, request, kNoSuchTable);
        return;
    }
    // The club comes from the table found, not from the request, so the player need not have that
    // club open in the lobby.
    const auto member = IsMember(world, request, table->club, *account);
    if (!member) {
        return;
    }
    if (!*member) {
        Refuse(world, request, kNoSuchTable);
        return;
    }
    Answer(world, request, true, table->table.name);
}

// Runs as a yes or no check with no request to answer, so it cannot use ProvedAccount or IsMember,
// which send refusals; it asks the store directly.
bool TableCommands::MayEnter(World& world, const User& user, const Room& room) {
    const std::string& record = room.settings().record;
    if (record.empty()) {
        return true;
    }
    if (!user.authenticated()) {
        return false;
    }
    // When the settings or the store cannot be read, entry is denied and the reason logged, so an
    // error never opens a table to outsiders.
    const auto unknown = [&](const std::string& why) {
        world.Log("tables: who may enter " + room.name() + " is unknown: " + why);
        return false;
    };
    // The club is read from the room's own settings, so a record that ParseSettingsRecord cannot
    // read shuts the room to everyone.
    const auto table = ParseSettingsRecord(record);
    if (!table) {
        return unknown(table.error());
    }
    auto account = clubs_->AccountOf(user.name());
    if (!account) {
        return unknown(account.error());
    }
    if (!*account) {
        return false;
    }
    auto member = clubs_->IsMember(table->club, **account);
    if (!member) {
        return unknown(member.error());
    }
    return *member;
}

// The storage error's text goes to the log only; the player sees the fixed message.
void TableCommands::Unavailable(World& world, const ExtensionRequest& request,
                                const std::string& detail) {
    world.Log("tables: " + request.command + " failed: " + detail);
    Refuse(world, request, kUnavailable);
}

void TableCommands::ClubChanged(World& world, std::int64_t club) {
    // During a creation the club is only noted here; Create calls this again for it after the
    // answer, when holding has ended and the push goes out.
    if (heldUpdates_) {
        heldUpdates_->push_back(club);
        return;
    }
    // A failed push is logged and nothing more: the table's opening or closing stands, and members
    // just miss this update.
    if (auto error = clubs::PushClubUpdate(world, *clubs_, club, rooms_.zone())) {
        world.Log("tables: telling club " + std::to_string(club) +
                  " of its tables failed: " + *error);
    }
}

} // namespace server::tables
