// TeenPattiRoom: requests (rights, buy-in, top-up, moving and removing the table, the engine's
// commands) and seating. The room's notices, time and delivery are TeenPattiRoomTime.cpp.
#include "server/rooms/teenpatti/TeenPattiRoom.h"

#include "server/core/Connection.h"
#include "server/core/Room.h"
#include "server/core/User.h"
#include "server/core/World.h"
#include "server/rooms/teenpatti/SeatAnswers.h"

#include <algorithm>

namespace server::rooms::teenpatti {

namespace tp = games::teenpatti;
using realtime::DataObject;

// Members are initialised in the order the class declares them, not in the order written here.
// setup is moved into setup_, and the stakes, engine table, bots, lifetime, history and grace read
// setup_, so setup_ has to be declared before them.
TeenPattiRoom::TeenPattiRoom(TableSetup setup, std::shared_ptr<clubs::ClubStore> clubs,
                             std::shared_ptr<economy::Ledger> ledger, Hooks hooks,
                             games::TeenPattiTable::SeedSource seeds)
    : setup_(std::move(setup)), clubs_(std::move(clubs)),
      stakes_(std::move(ledger), setup_.club, setup_.tableId),
      table_(setup_.settings, std::move(seeds)), hooks_(std::move(hooks)),
      bots_(std::uint64_t(setup_.tableId)), lifetime_(setup_.closesAfterSeconds),
      history_(setup_.tableId), grace_(setup_.awaySeconds) {}

void TeenPattiRoom::RefuseAction(World& world, const ExtensionRequest& request,
                                 const std::string& text) {
    DataObject answer;
    answer.PutBool("status", false);
    answer.PutUtfString("command", request.command);
    answer.PutUtfString("message", text);
    world.SendExtensionResponse(kRefused, answer, request.user, request.room.get());
}

// ---- Requests ----------------------------------------------------------------------------------

void TeenPattiRoom::OnRequest(World& world, const ExtensionRequest& request) {
    auto read = ReadRequest(request.command, *request.params, request.user->name());
    if (!read) {
        // These two have an answer of their own carrying a success flag, so their refusals use it;
        // other commands share the general refusal.
        if (request.command == "selectSeat" || request.command == "TopUp") {
            Answer(world, request, request.command.c_str(), false, read.error());
        } else {
            RefuseAction(world, request, read.error());
        }
        return;
    }
    std::visit([&](const auto& r) { Handle(world, request, r); }, *read);
    // Runs after the handler even when it refused, since a handler may have changed the table
    // first; a request that could not be read has changed nothing and returned above.
    Deliver(world, *request.room);
}

void TeenPattiRoom::Handle(World& world, const ExtensionRequest& request, const AskBalance& ask) {
    // A refusal goes out as the answer the asking pop-up shows refusals of.
    const char* refusal = ask.buyIn ? "selectSeat" : "TopUp";
    std::int64_t account = 0;
    // Before a buy-in the asker need not have a seat, so his account comes from the club's
    // records; for a top-up it is the account he was seated with.
    if (ask.buyIn) {
        auto member = Member(world, *request.user);
        if (!member) {
            Answer(world, request, refusal, false, member.error());
            return;
        }
        account = *member;
    } else if (auto seated = SeatedAccount(request.user->name())) {
        account = *seated;
    } else {
        Answer(world, request, refusal, false, kNotSeated);
        return;
    }
    auto chips = stakes_.ClubChips(account);
    if (!chips) {
        Answer(world, request, refusal, false, LedgerRefusal(world, chips.error()));
        return;
    }
    if (!ask.buyIn) {
        clubChips_[request.user->name()] = *chips;
    }
    DataObject answer;
    answer.PutBool("isBuy", ask.buyIn);
    answer.PutDouble("balance", economy::ChipsToWire(*chips));
    world.SendExtensionResponse("PlayerBalance", answer, request.user, request.room.get());
}

void TeenPattiRoom::Handle(World& world, const ExtensionRequest& request, const TakeSeat& take) {
    auto member = Member(world, *request.user);
    if (!member) {
        Answer(world, request, "selectSeat", false, member.error());
        return;
    }
    const auto refused =
        Seat(world, *request.user, *member, take.seat, take.buyIn, {take.latitude, take.longitude});
    Answer(world, request, "selectSeat", !refused, refused.value_or(""));
}

// Returns the refusal text, or nothing when he is seated. The checks that move no chips come
// first; then the stake is booked in the ledger, the engine is asked for the seat, and the records
// keyed by his name are written once both have agreed.
std::optional<std::string> TeenPattiRoom::Seat(World& world, const User& user, std::int64_t account,
                                               int seat, Chips buyIn, Location at) {
    const std::string& name = user.name();
    if (closing_) {
        return kClosing;
    }
    // ReadRequest turns a missing coordinate into 0.0, so a zero in either one counts as no
    // location sent.
    if (setup_.gps && (at.longitude == 0 || at.latitude == 0)) {
        return kNeedsLocation;
    }
    if (setup_.gps && LocationTaken(name, at)) {
        return kTooNear;
    }
    if (setup_.ip && AddressTaken(user)) {
        return kSameAddress;
    }
    // The chips move first: the seat is only given to chips already on the table.
    if (auto error = stakes_.BuyIn(account, buyIn, "buy-in")) {
        return LedgerRefusal(world, *error);
    }
    // A bot gives its seat up to a person.
    const auto users = table_.Info().users;
    // The range test guards the index, as seat can come straight from the client. Someone who
    // already has a seat here does not push a bot out.
    if (seat >= 0 && size_t(seat) < users.size() && TableBots::IsBot(users[size_t(seat)]) &&
        SeatIndex(users, name) < 0) {
        table_.Apply(tp::StandUp{users[size_t(seat)]});
        bots_.Remove(users[size_t(seat)]);
    }
    const auto seated = table_.Apply(tp::SitDown{name, seat, buyIn});
    if (!seated) {
        // Undoes the buy-in. If that fails too, the chips remain in his table stake, which the log
        // records, and he still gets the engine's refusal.
        if (auto error = stakes_.GiveBack(account, buyIn)) {
            world.Log("table " + std::to_string(setup_.tableId) + ": a refused buy-in of " + name +
                      " stays on the table: " + error->message);
        }
        return Sentence(seated.error());
    }
    // Written after the engine agreed, so a refused attempt leaves the account, address and
    // location on record from an earlier seat untouched.
    accounts_[name] = account;
    results_.BoughtIn(name, buyIn);
    addresses_[name] = user.connection()->address();
    locations_[name] = at;
    arrivals_.erase(name);
    RememberClubChips(account, name);
    // Bots sit with the first person, so he is dealt a hand at once.
    SeatBots(world);
    return std::nullopt;
}

// Fills seats up to the wanted number of bots. Bots already seated are skipped, so calling it
// again after another person sits down adds just those that are lacking: with botSeats 3 and bots
// 0 and 2 seated, index 1 is added.
void TeenPattiRoom::SeatBots(World& world) {
    const int wanted = std::min(setup_.botSeats, TableBots::kMostBots);
    for (int index = 0; index < wanted && !closing_; ++index) {
        const auto users = table_.Info().users;
        const std::string name = TableBots::NameOf(index);
        if (SeatIndex(users, name) >= 0) {
            continue;
        }
        const int seat = SeatIndex(users, "");
        if (seat < 0) {
            return;
        }
        const auto account = TableBots::AccountOf(index);
        const Chips buyIn = setup_.settings.minBuyIn;
        const std::string table = "table " + std::to_string(setup_.tableId);
        if (auto error = stakes_.SeatBot(account, buyIn)) {
            world.Log(table + ": no chips for " + name + ": " + error->message);
            return;
        }
        accounts_[name] = account;
        if (const auto seated = table_.Apply(tp::SitDown{name, seat, buyIn}); !seated) {
            world.Log(table + ": " + name + " did not sit: " + seated.error());
            // CashOut burns the bot's chips, where GiveBack would book them as club chips. It is
            // queued, so it reaches the ledger with a later flush.
            stakes_.CashOut(account, buyIn);
            return;
        }
        bots_.Add(index);
        results_.BoughtIn(name, buyIn);
    }
}

// Same order as Seat: ledger first, then the engine, and the chips go back if the engine refuses,
// so the engine does not count chips the ledger has not booked.
void TeenPattiRoom::Handle(World& world, const ExtensionRequest& request, const AddChips& add) {
    const std::string& name = request.user->name();
    const auto account = SeatedAccount(name);
    if (!account) {
        Answer(world, request, "TopUp", false, kNotSeated);
        return;
    }
    if (auto error = stakes_.BuyIn(*account, add.amount, "top-up")) {
        Answer(world, request, "TopUp", false, LedgerRefusal(world, *error));
        return;
    }
    const auto added = table_.Apply(tp::TopUp{name, add.amount});
    if (!added) {
        if (auto error = stakes_.GiveBack(*account, add.amount)) {
            world.Log("table " + std::to_string(setup_.tableId) + ": a refused top-up of " + name +
                      " stays on the table: " + error->message);
        }
        Answer(world, request, "TopUp", false, Sentence(added.error()));
        return;
    }
    RememberClubChips(*account, name);
    results_.BoughtIn(name, add.amount);
    Answer(world, request, "TopUp", true, "");
}

void TeenPattiRoom::Handle(World& world, const ExtensionRequest& request, const SwitchSitOut&) {
    const std::string& name = request.user->name();
    const auto info = table_.Info();
    const int seat = SeatIndex(info.users, name);
    // The seat is tested before sitOut is indexed; without a seat the request goes on as SitOut
    // and the engine's result decides the answer.
    const auto done = seat >= 0 && info.sitOut[size_t(seat)] ? table_.Apply(tp::SitIn{name})
                                                             : table_.Apply(tp::SitOut{name});
    if (!done) {
        RefuseAction(world, request, Sentence(done.error()));
    }
}

// Finds the other table first, then stands him up, delivers, answers and hands him over. Until a
// target is found nothing changes, so a failed search leaves him in his seat.
void TeenPattiRoom::Handle(World& world, const ExtensionRequest& request, const MoveTable&) {
    const std::string& name = request.user->name();
    const auto account = SeatedAccount(name);
    if (!account) {
        Answer(world, request, "switchTable", false, kNotSeated, "name");
        return;
    }
    // What he has off the pot goes with him; what he put in stays with the hand he leaves.
    const Chips chips = table_.ChipsOf(name);
    const auto target =
        hooks_.otherTable ? hooks_.otherTable(world, *this, chips) : std::optional<Target>();
    if (!target) {
        Answer(world, request, "switchTable", false, kNoOtherTable, "name");
        return;
    }
    // Copied by value before he stands up, so that it does not depend on what leaving does to the
    // records.
    const Location at = locations_[name];
    table_.Apply(tp::StandUp{name});
    // His cash-out is written before the other table buys in with it.
    Deliver(world, *request.room);
    Answer(world, request, "switchTable", true, target->room->name(), "name");
    target->game->Expect(world, target->room, name, *account, chips, at);
}

// Sets the closing flag and tells the room's users; the players are not stood up here. From then
// on Seat and Accepts turn newcomers away and SeatBots adds nobody.
void TeenPattiRoom::Handle(World& world, const ExtensionRequest& request, const RemoveTable&) {
    if (closing_) {
        RefuseAction(world, request, kClosing);
        return;
    }
    std::int64_t asker = 0;
    if (request.user->authenticated()) {
        auto account = clubs_->AccountOf(request.user->name());
        if (!account) {
            world.Log("table " + std::to_string(setup_.tableId) + ": " + account.error());
            RefuseAction(world, request, kUnavailable);
            return;
        }
        asker = account->value_or(0);
    }
    // The test for creator 0 is needed because asker is 0 for a guest or a name without an
    // account: the comparison alone would let him close a table that belongs to nobody.
    if (setup_.creator == 0 || asker != setup_.creator) {
        RefuseAction(world, request, kNotCreator);
        return;
    }
    closing_ = true;
    const auto& users = request.room->users();
    world.SendExtensionResponse("DisbandRoom", DataObject{}, users, request.room.get());
}

void TeenPattiRoom::Handle(World& world, const ExtensionRequest& request,
                           const AskHandDetail& ask) {
    // The runner lets only users in this room ask: seated or watching.
    const auto page =
        history_.Read(request.user->name(), request.user->authenticated(), ask.before);
    DataObject answer;
    answer.PutBool("status", true);
    answer.PutUtfStringArray("data", page.records);
    answer.PutBool("more", page.more);
    world.SendExtensionResponse("GetHandDetail", answer, request.user, request.room.get());
}

void TeenPattiRoom::Handle(World& world, const ExtensionRequest& request,
                           const tp::Command& command) {
    if (const auto done = table_.Apply(command); !done) {
        RefuseAction(world, request, Sentence(done.error()));
    }
}

// Tells whether a player at from could move here with chips: same club, type and boot, and an
// amount within this table's buy-in limits. With limits of 500 to 5000, 400 and 5001 fail while
// 500 and 5000 pass.
bool TeenPattiRoom::Accepts(const TeenPattiRoom& from, Chips chips) const {
    if (&from == this || closing_ || setup_.club != from.setup_.club ||
        setup_.type != from.setup_.type ||
        setup_.settings.bootAmount != from.setup_.settings.bootAmount ||
        chips < setup_.settings.minBuyIn || chips > setup_.settings.maxBuyIn) {
        return false;
    }
    const auto users = table_.Info().users;
    // A bot's seat counts as free, since Seat stands the bot up for a person.
    return std::any_of(users.begin(), users.end(), [](const std::string& user) {
        return user.empty() || TableBots::IsBot(user);
    });
}

// Gives the account id of a signed-in club member, or the text to refuse him with. A failing store
// is logged and reported as unavailable, kept apart from the answer that he has no account or is
// not a member.
games::Result<std::int64_t> TeenPattiRoom::Member(World& world, const User& user) {
    using Fail = games::Result<std::int64_t>;
    if (!user.authenticated()) {
        return Fail::Fail(kSignIn);
    }
    auto account = clubs_->AccountOf(user.name());
    if (!account) {
        world.Log("table " + std::to_string(setup_.tableId) + ": " + account.error());
        return Fail::Fail(kUnavailable);
    }
    // account wraps an optional: one star reaches the optional, tested here for being empty, and
    // two reach the id.
    if (!*account) {
        return Fail::Fail(kSignIn);
    }
    auto member = clubs_->IsMember(setup_.club, **account);
    if (!member) {
        world.Log("table " + std::to_string(setup_.tableId) + ": " + member.error());
        return Fail::Fail(kUnavailable);
    }
    if (!*member) {
        return Fail::Fail(kNotMember);
    }
    return **account;
}

// Goes through the seated names rather than addresses_ itself, so an address left from someone who
// has gone does not block a newcomer. SeatBots records no address for a bot, and the user's own
// name is skipped.
bool TeenPattiRoom::AddressTaken(const User& user) const {
    const std::string& address = user.connection()->address();
    for (const auto& seated : table_.Info().users) {
        const auto it = addresses_.find(seated);
        if (!seated.empty() && seated != user.name() && it != addresses_.end() &&
            it->second == address) {
            return true;
        }
    }
    return false;
}

bool TeenPattiRoom::LocationTaken(const std::string& user, const Location& at) const {
    for (const auto& seated : table_.Info().users) {
        const auto it = locations_.find(seated);
        // Strictly less: with gpsMetres 50, a player 49.9 metres away blocks the seat and one at
        // exactly 50 does not.
        if (!seated.empty() && seated != user && it != locations_.end() &&
            MetresBetween(it->second, at) < setup_.gpsMetres) {
            return true;
        }
    }
    return false;
}

// Needs both the recorded account and a current seat, as a name in accounts_ alone does not prove
// that he still sits here.
std::optional<std::int64_t> TeenPattiRoom::SeatedAccount(const std::string& user) const {
    const auto it = accounts_.find(user);
    if (it == accounts_.end() || SeatIndex(table_.Info().users, user) < 0) {
        return std::nullopt;
    }
    return it->second;
}

std::string TeenPattiRoom::LedgerRefusal(World& world, const economy::LedgerError& error) {
    // A refusal's text is meant for the player and passed on; other errors are logged, and he gets
    // kUnavailable instead.
    if (error.kind == economy::LedgerError::Kind::Refused) {
        return error.message;
    }
    world.Log("table " + std::to_string(setup_.tableId) + ": " + error.message);
    return kUnavailable;
}

// When the read fails the earlier figure stays and the caller is not told, as the buy-in itself
// has gone through.
void TeenPattiRoom::RememberClubChips(std::int64_t account, const std::string& user) {
    if (auto chips = stakes_.ClubChips(account)) {
        clubChips_[user] = *chips;
    }
}

} // namespace server::rooms::teenpatti
