// TeenPattiRoom: requests (rights, buy-in, top-up, the engine's commands), the room's notices and
// time, then delivery of the engine's events and their chips.
#include "server/rooms/teenpatti/TeenPattiRoom.h"

#include "server/core/Connection.h"
#include "server/core/Room.h"
#include "server/core/User.h"
#include "server/core/World.h"
#include "server/rooms/Recipients.h"
#include "server/rooms/teenpatti/TeenPattiResponses.h"

#include <algorithm>
#include <cctype>

namespace server::rooms::teenpatti {

namespace tp = games::teenpatti;
using realtime::DataObject;

namespace {

// The engine's reasons are lower-case phrases; the player reads a sentence.
std::string Sentence(std::string text) {
    if (!text.empty()) {
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    }
    return text;
}

// The answer of "selectSeat" or "TopUp": {"status", "message"}.
void Answer(World& world, const ExtensionRequest& request, const char* command, bool ok,
            const std::string& message) {
    DataObject answer;
    answer.PutBool("status", ok);
    answer.PutUtfString("message", message);
    world.SendExtensionResponse(command, answer, request.user, request.room.get());
}

int SeatIndex(const tp::TableInfo& info, const std::string& user) {
    const auto it = std::find(info.users.begin(), info.users.end(), user);
    return it == info.users.end() ? -1 : int(it - info.users.begin());
}

} // namespace

TeenPattiRoom::TeenPattiRoom(TableSetup setup, std::shared_ptr<clubs::ClubStore> clubs,
                             std::shared_ptr<economy::Ledger> ledger, SeatsChanged seatsChanged,
                             games::TeenPattiTable::SeedSource seeds)
    : setup_(std::move(setup)), clubs_(std::move(clubs)),
      stakes_(std::move(ledger), setup_.club, setup_.tableId),
      table_(setup_.settings, std::move(seeds)), seatsChanged_(std::move(seatsChanged)),
      bots_(std::uint64_t(setup_.tableId)) {}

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
        if (request.command == "selectSeat" || request.command == "TopUp") {
            Answer(world, request, request.command.c_str(), false, read.error());
        } else {
            RefuseAction(world, request, read.error());
        }
        return;
    }
    std::visit([&](const auto& r) { Handle(world, request, r); }, *read);
    Deliver(world, *request.room);
}

void TeenPattiRoom::Handle(World& world, const ExtensionRequest& request, const AskBalance& ask) {
    // A refusal goes out as the answer the asking pop-up shows refusals of.
    const char* refusal = ask.buyIn ? "selectSeat" : "TopUp";
    std::int64_t account = 0;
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
    const std::string& name = request.user->name();
    auto member = Member(world, *request.user);
    if (!member) {
        Answer(world, request, "selectSeat", false, member.error());
        return;
    }
    if (setup_.gps && (take.longitude == 0 || take.latitude == 0)) {
        Answer(world, request, "selectSeat", false, kNeedsLocation);
        return;
    }
    if (setup_.ip && AddressTaken(*request.user)) {
        Answer(world, request, "selectSeat", false, kSameAddress);
        return;
    }
    // The chips move first: the seat is only given to chips already on the table.
    if (auto error = stakes_.BuyIn(*member, take.buyIn, "buy-in")) {
        Answer(world, request, "selectSeat", false, LedgerRefusal(world, *error));
        return;
    }
    const auto seated = table_.Apply(tp::SitDown{name, take.seat, take.buyIn});
    if (!seated) {
        if (auto error = stakes_.GiveBack(*member, take.buyIn)) {
            world.Log("table " + std::to_string(setup_.tableId) + ": a refused buy-in of " + name +
                      " stays on the table: " + error->message);
        }
        Answer(world, request, "selectSeat", false, Sentence(seated.error()));
        return;
    }
    accounts_[name] = *member;
    addresses_[name] = request.user->connection()->address();
    RememberClubChips(*member, name);
    Answer(world, request, "selectSeat", true, "");
    // Bots sit with the first person, so he is dealt a hand at once.
    SeatBots(world);
}

void TeenPattiRoom::SeatBots(World& world) {
    const int wanted = std::min(setup_.botSeats, TableBots::kMostBots);
    for (int index = 0; index < wanted; ++index) {
        const auto info = table_.Info();
        const std::string name = TableBots::NameOf(index);
        if (SeatIndex(info, name) >= 0) {
            continue;
        }
        const int seat = SeatIndex(info, "");
        if (seat < 0) {
            return;
        }
        const auto account = TableBots::AccountOf(index);
        const Chips buyIn = setup_.settings.minBuyIn;
        const std::string table = "table " + std::to_string(setup_.tableId);
        if (auto error = stakes_.FundBot(account, buyIn)) {
            world.Log(table + ": no chips for " + name + ": " + error->message);
            return;
        }
        if (auto error = stakes_.BuyIn(account, buyIn, "buy-in")) {
            world.Log(table + ": " + name + " did not buy in: " + error->message);
            return;
        }
        if (const auto seated = table_.Apply(tp::SitDown{name, seat, buyIn}); !seated) {
            world.Log(table + ": " + name + " did not sit: " + seated.error());
            if (auto error = stakes_.GiveBack(account, buyIn)) {
                world.Log(table + ": the buy-in of " + name +
                          " stays on the table: " + error->message);
            }
            return;
        }
        accounts_[name] = account;
        bots_.Add(index);
    }
}

bool TeenPattiRoom::StandBotsUpAlone() {
    const auto users = table_.Info().users;
    const bool person = std::any_of(users.begin(), users.end(), [](const std::string& user) {
        return !user.empty() && !TableBots::IsBot(user);
    });
    bool stood = false;
    for (const auto& user : users) {
        if (!user.empty() && TableBots::IsBot(user) && !person) {
            table_.Apply(tp::StandUp{user});
            bots_.Remove(user);
            stood = true;
        }
    }
    return stood;
}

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
    Answer(world, request, "TopUp", true, "");
}

void TeenPattiRoom::Handle(World& world, const ExtensionRequest& request, const SwitchSitOut&) {
    const std::string& name = request.user->name();
    const auto info = table_.Info();
    const int seat = SeatIndex(info, name);
    const auto done = seat >= 0 && info.sitOut[size_t(seat)] ? table_.Apply(tp::SitIn{name})
                                                             : table_.Apply(tp::SitOut{name});
    if (!done) {
        RefuseAction(world, request, Sentence(done.error()));
    }
}

void TeenPattiRoom::Handle(World& world, const ExtensionRequest& request,
                           const tp::Command& command) {
    if (const auto done = table_.Apply(command); !done) {
        RefuseAction(world, request, Sentence(done.error()));
    }
}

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

std::optional<std::int64_t> TeenPattiRoom::SeatedAccount(const std::string& user) const {
    const auto it = accounts_.find(user);
    if (it == accounts_.end() || SeatIndex(table_.Info(), user) < 0) {
        return std::nullopt;
    }
    return it->second;
}

std::string TeenPattiRoom::LedgerRefusal(World& world, const economy::LedgerError& error) {
    if (error.kind == economy::LedgerError::Kind::Refused) {
        return error.message;
    }
    world.Log("table " + std::to_string(setup_.tableId) + ": " + error.message);
    return kUnavailable;
}

void TeenPattiRoom::RememberClubChips(std::int64_t account, const std::string& user) {
    if (auto chips = stakes_.ClubChips(account)) {
        clubChips_[user] = *chips;
    }
}

// ---- The room and time -------------------------------------------------------------------------

void TeenPattiRoom::OnUserJoined(World& world, const std::shared_ptr<Room>& room,
                                 const std::shared_ptr<User>& user) {
    const InfoExtras extras = Extras();
    if (auto info = Encode(table_.Info(), extras)) {
        world.SendExtensionResponse(info->command, info->params, user, room.get());
    }
}

void TeenPattiRoom::OnUserLeft(World& world, const std::shared_ptr<Room>& room,
                               const std::shared_ptr<User>& user) {
    if (SeatIndex(table_.Info(), user->name()) >= 0) {
        table_.Apply(tp::StandUp{user->name()});
        Deliver(world, *room);
    }
}

void TeenPattiRoom::Advance(World& world, const std::shared_ptr<Room>& room, double seconds) {
    table_.Advance(seconds);
    for (const auto& command : bots_.Due(seconds)) {
        // A bot's move the hand went past meanwhile (a timeout, a show) is refused like a
        // person's late one.
        if (const auto done = table_.Apply(command); !done) {
            world.Log("table " + std::to_string(setup_.tableId) +
                      ": a bot's move refused: " + done.error());
        }
    }
    Deliver(world, *room);
}

void TeenPattiRoom::Close(World& world, const std::shared_ptr<Room>& room) {
    // Standing everyone up settles a running hand on the last one left in it.
    for (const auto& user : table_.Info().users) {
        if (!user.empty()) {
            table_.Apply(tp::StandUp{user});
        }
    }
    Deliver(world, *room);
    if (!stakes_.settled()) {
        world.Log("table " + std::to_string(setup_.tableId) +
                  " closed with chips the ledger has not taken; its stakes keep them");
    }
}

// ---- Delivery ----------------------------------------------------------------------------------

InfoExtras TeenPattiRoom::Extras() const {
    return {setup_, [this](const std::string& name) {
                const auto it = clubChips_.find(name);
                return it == clubChips_.end() ? Chips{0} : it->second;
            }};
}

void TeenPattiRoom::Deliver(World& world, const Room& room) {
    const InfoExtras extras = Extras();
    const auto dealtIn = [this](const std::string& name) { return table_.IsDealtIn(name); };
    for (const auto& event : table_.TakeEvents()) {
        OnHostEvent(world, event.body);
        bots_.Observe(event, dealtIn);
        const auto response = Encode(event.body, extras);
        if (!response) {
            continue;
        }
        const auto to = Recipients(room, event.to, dealtIn);
        if (!to.empty()) {
            world.SendExtensionResponse(response->command, response->params, to, &room);
        }
    }
    if (StandBotsUpAlone()) {
        Deliver(world, room);
        return;
    }
    stakes_.Flush(world);
    const auto users = table_.Info().users;
    const int seated = int(std::count_if(users.begin(), users.end(),
                                         [](const std::string& user) { return !user.empty(); }));
    if (seated != seated_) {
        seated_ = seated;
        if (seatsChanged_) {
            seatsChanged_(world, seated);
        }
    }
}

void TeenPattiRoom::OnHostEvent(World& world, const tp::EventBody& body) {
    // Every name the engine knows sat down through TakeSeat, which keeps its account.
    const auto account = [&](const std::string& user) -> std::optional<std::int64_t> {
        if (const auto it = accounts_.find(user); it != accounts_.end()) {
            return it->second;
        }
        world.Log("table " + std::to_string(setup_.tableId) + ": no account for " + user);
        return std::nullopt;
    };
    if (const auto* winner = std::get_if<tp::Winner>(&body)) {
        won_[winner->user] += winner->amount;
    } else if (const auto* released = std::get_if<games::ChipsReleased>(&body)) {
        clubChips_.erase(released->user);
        if (const auto id = account(released->user)) {
            stakes_.CashOut(*id, released->amount);
        }
    } else if (const auto* summary = std::get_if<tp::HandSummary>(&body)) {
        std::vector<HandShare> shares;
        for (const auto& player : summary->players) {
            if (const auto id = account(player.username)) {
                shares.push_back({*id, player.amountPlaced, won_[player.username]});
            }
        }
        won_.clear();
        stakes_.Settle(summary->handNumber, shares);
    }
}

} // namespace server::rooms::teenpatti
