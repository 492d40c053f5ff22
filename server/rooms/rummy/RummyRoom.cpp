// RummyRoom: requests (the engine's commands, the declaration check), seating with buy-ins and
// bots, time, then delivery of the engine's events and their chips.
#include "server/rooms/rummy/RummyRoom.h"

#include "server/core/Room.h"
#include "server/core/User.h"
#include "server/core/World.h"
#include "server/rooms/Recipients.h"
#include "server/rooms/rummy/RummyResponses.h"

#include <algorithm>
#include <cctype>

namespace server::rooms::rummy {

namespace rc = games::rummy;
using realtime::DataObject;

namespace {

// The engine's reasons are lower-case phrases; the player reads a sentence.
std::string Sentence(std::string text) {
    if (!text.empty()) {
        // The cast matters for bytes above 127: where char is signed they are negative, and
        // std::toupper is only defined for values an unsigned char can hold.
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    }
    return text;
}

// Bots answer bots within one delivery; a game never needs more rounds than this.
constexpr int kDeliveryRounds = 64;
// Closing plays a running game out on the table's clock, one second at a time, within this.
constexpr int kClosingSeconds = 600;

} // namespace

// The initializers read setup_ and not the parameter, which has been moved from by then. This
// works because setup_ is declared before stakes_, table_ and grace_ in the class, so keep that
// order.
RummyRoom::RummyRoom(RummySetup setup, AccountOf accountOf, std::shared_ptr<economy::Ledger> ledger,
                     games::RummyTable::SeedSource seeds)
    : setup_(std::move(setup)), accountOf_(std::move(accountOf)),
      stakes_(std::move(ledger), setup_.StakeOwner()), table_(setup_.settings, std::move(seeds)),
      grace_(setup_.awaySeconds) {}

void RummyRoom::RefuseAction(World& world, const ExtensionRequest& request,
                             const std::string& text) {
    DataObject answer;
    answer.PutBool("status", false);
    answer.PutUtfString("command", request.command);
    answer.PutUtfString("message", text);
    world.SendExtensionResponse(kRefused, answer, request.user, request.room.get());
}

std::string RummyRoom::Where() const {
    return "rummy room " + std::to_string(setup_.number);
}

// Bots sit at the table under their own names, so this is true for a bot's name as well.
bool RummyRoom::Seated(const std::string& user) const {
    const auto names = table_.Info().username;
    return std::find(names.begin(), names.end(), user) != names.end();
}

int RummyRoom::FreeSeats() const {
    const auto names = table_.Info().username;
    // A bot's seat is added back because a bot gives way to a player. With 6 seats, 4 names of
    // which 2 are bots, and 1 user waiting: 6 - 4 + 2 - 1 = 3. The result falls below zero when
    // more users wait than could sit, so test it with > 0.
    int free = setup_.settings.seats - int(names.size());
    for (const auto& name : names) {
        free += bots_.contains(name) ? 1 : 0;
    }
    return free - int(waiting_.size());
}

// ---- Requests ----------------------------------------------------------------------------------

void RummyRoom::OnRequest(World& world, const ExtensionRequest& request) {
    // The name comes from the connection's user and not from the parameters, so a request acts
    // only for its sender. Malformed requests are refused before the sign-in test.
    auto read = ReadRequest(request.command, *request.params, request.user->name());
    if (!read) {
        RefuseAction(world, request, read.error());
        return;
    }
    if (!request.user->authenticated()) {
        RefuseAction(world, request, kSignIn);
        return;
    }
    // A declaration check leaves the table as it is, so it returns without a delivery. What
    // remains in the variant is taken as an engine command.
    if (const auto* check = std::get_if<CheckDeclaration>(&*read)) {
        Check(world, request, *check);
        return;
    }
    Play(world, request, std::get<rc::Command>(*read));
    Deliver(world, *request.room);
}

void RummyRoom::Check(World& world, const ExtensionRequest& request,
                      const CheckDeclaration& check) {
    const std::string& name = request.user->name();
    if (!table_.IsDealtIn(name)) {
        RefuseAction(world, request, kNoCards);
        return;
    }
    // The allowance is drawn on only after the test for cards, so a user who is not dealt in
    // spends nothing. A check whose groups are then refused has still used it.
    if (!allowance_.Take(name)) {
        RefuseAction(world, request, kTooOften);
        return;
    }
    // The hand is the one the table holds for this player; the request supplies only the grouping
    // and the card.
    const auto verdict = CheckGroups(table_.HandOf(name), check.cards, check.card,
                                     table_.wildRank(), setup_.settings.maxPoints);
    if (!verdict) {
        RefuseAction(world, request, Sentence(verdict.error()));
        return;
    }
    DataObject answer;
    answer.PutBool("valid", verdict->valid);
    answer.PutInt("points", verdict->points);
    world.SendExtensionResponse("DeclarationCheck", answer, request.user, request.room.get());
}

void RummyRoom::Play(World& world, const ExtensionRequest& request, const rc::Command& command) {
    // An accepted command gets no answer here: its effects are engine events, which OnRequest
    // sends through Deliver right after.
    if (const auto done = table_.Apply(command); !done) {
        RefuseAction(world, request, Sentence(done.error()));
    }
}

// ---- Seats -------------------------------------------------------------------------------------

std::string RummyRoom::Sit(World& world, const User& user) {
    const std::string& name = user.name();
    const auto account = accountOf_(name);
    // There are two ways to fail. An error means the lookup itself broke, which is logged and
    // shown as unavailable; an empty account means the name has none, and the player is asked to
    // sign in.
    if (!account) {
        world.Log(Where() + ": " + account.error());
        return kUnavailable;
    }
    if (!*account) {
        return kSignIn;
    }
    const auto balance = stakes_.Balance(**account);
    if (!balance) {
        world.Log(Where() + ": " + balance.error().message);
        return kUnavailable;
    }
    // The balance is in hundredths and the table takes whole chips, so the division drops the
    // fraction, which stays on the balance. With a buy-in of 500 and a balance of 12,345
    // hundredths, he sits with 123 chips, provided the least buy-in is no higher.
    const Chips whole = std::min(setup_.buyIn, *balance / kHundredthsPerChip);
    if (whole < setup_.settings.minBuyIn) {
        return "You need at least " + std::to_string(setup_.settings.minBuyIn) +
               " chips to sit at this table";
    }
    // The chips move first: the seat is only given to chips already on the table.
    if (auto error = stakes_.BuyIn(**account, whole)) {
        // Only a refusal by the ledger has a text meant for the player. Other errors go to the
        // log, and he reads the general message.
        if (error->kind == economy::LedgerError::Kind::Refused) {
            return error->message;
        }
        world.Log(Where() + ": " + error->message);
        return kUnavailable;
    }
    // From here the chips are already on the table's stake, so a refused seat has to send them
    // back. If that fails too, the log is the only trace of them.
    if (const auto seated = table_.Apply(rc::SitDown{name, whole}); !seated) {
        if (auto error = stakes_.GiveBack(**account, whole)) {
            world.Log(Where() + ": a refused buy-in of " + name +
                      " stays on the table: " + error->message);
        }
        return Sentence(seated.error());
    }
    // The written stake starts at the buy-in, and the first game's result is measured against it.
    // Without this entry the player's results and cash-out would find no account.
    members_[name] = Member{**account, whole};
    return {};
}

void RummyRoom::SeatBot(World& world) {
    ++botsMade_;
    const std::string name = "Bot " + std::to_string(botsMade_);
    // Negative numbers keep bots apart from accounts, and Attended relies on that sign to tell a
    // person's chips from a bot's. The counter rises even when seating fails, so a name or number
    // is not used twice by this room object.
    const std::int64_t id = -botsMade_;
    if (auto error = stakes_.SeatBot(id, setup_.buyIn)) {
        world.Log(Where() + ": no chips for " + name + ": " + error->message);
        return;
    }
    if (const auto seated = table_.Apply(rc::SitDown{name, setup_.buyIn}); !seated) {
        world.Log(Where() + ": " + name + " refused: " + seated.error());
        // The bot's stake was entered before the seat was asked for, so it is taken off again. No
        // Member exists yet, and no ChipsReleased handling could do it later.
        stakes_.CashOut(id, setup_.buyIn);
        return;
    }
    members_[name] = Member{id, setup_.buyIn};
    // The room number fills the upper 32 bits and the bot's count the lower, so bots of different
    // rooms get different values: room 3, bot 2 gives 3 * 2^32 + 2 = 12884901890.
    bots_.emplace(
        name, games::RummyBot(name, std::uint64_t(setup_.number) << 32 | std::uint32_t(botsMade_)));
}

void RummyRoom::FillSeats(World& world, const Room& room) {
    const auto seated = [this] { return int(table_.Info().username.size()); };
    // Bots make way for the players waiting; in a running game a bot's seat frees when the game
    // ends.
    int toFree = int(waiting_.size()) - (setup_.settings.seats - seated());
    // With 6 seats, 5 of them taken, and 3 users waiting, toFree is 3 - 1 = 2, so two bots are
    // asked to stand. At zero or less the loop ends at the first bot. An entry leaves bots_ only
    // when Deliver handles its ChipsReleased, so the map does not change under this loop.
    for (const auto& [name, bot] : bots_) {
        if (toFree-- <= 0) {
            break;
        }
        table_.Apply(rc::StandUp{name});
    }
    auto user = waiting_.begin();
    // Users are served in the order they came. Each one looked at leaves the list, whether seated,
    // refused or no longer in the room, so a refused user is not tried again on every tick.
    while (user != waiting_.end() && seated() < setup_.settings.seats) {
        const auto found = std::find_if(room.users().begin(), room.users().end(),
                                        [&](const auto& u) { return u->name() == *user; });
        if (found != room.users().end()) {
            if (const std::string refused = Sit(world, **found); !refused.empty()) {
                DataObject answer;
                answer.PutBool("status", false);
                answer.PutUtfString("command", kJoin);
                answer.PutUtfString("message", refused);
                world.SendExtensionResponse(kRefused, answer, *found, &room);
            }
        }
        user = waiting_.erase(user);
    }
    // Bots get seats only when nobody is left waiting; otherwise they would take the seat just
    // freed for a player.
    if (waiting_.empty()) {
        while (int(bots_.size()) < setup_.botSeats && seated() < setup_.settings.seats) {
            const int before = seated();
            SeatBot(world);
            // SeatBot reports failure only to the log, so an unchanged count is the sign of it.
            // Without this break a ledger that refuses the bot's chips would keep the loop running
            // for ever.
            if (seated() == before) {
                break;
            }
        }
    }
}

// ---- The room and time -------------------------------------------------------------------------

void RummyRoom::OnUserJoined(World& world, const std::shared_ptr<Room>& room,
                             const std::shared_ptr<User>& user) {
    if (auto info = Encode(table_.Info())) {
        world.SendExtensionResponse(info->command, info->params, user, room.get());
    }
    // This comes before the waiting list is touched: a player whose seat was kept is still seated,
    // so he gets his report and is not queued again.
    WelcomeBack(world, *room, user);
    if (!user->authenticated()) {
        DataObject answer;
        answer.PutBool("status", false);
        answer.PutUtfString("command", kJoin);
        answer.PutUtfString("message", kSignIn);
        world.SendExtensionResponse(kRefused, answer, user, room.get());
    } else if (!Seated(user->name()) && !bots_.contains(user->name()) &&
               std::find(waiting_.begin(), waiting_.end(), user->name()) == waiting_.end()) {
        // A name that already sits, waits or belongs to a bot is not queued, since members_ and
        // bots_ are keyed by name alone.
        waiting_.push_back(user->name());
    }
    FillSeats(world, *room);
    Deliver(world, *room);
}

void RummyRoom::OnUserLeft(World& world, const std::shared_ptr<Room>& room,
                           const std::shared_ptr<User>& user) {
    // The waiting list is cleared of him first, whatever follows. If his seat is not kept he
    // stands up, and his chips come back through the ChipsReleased event.
    std::erase(waiting_, user->name());
    if (KeepSeat(world, *room, *user)) {
        return;
    }
    if (user->authenticated() && Seated(user->name())) {
        table_.Apply(rc::StandUp{user->name()});
        Deliver(world, *room);
    }
}

bool RummyRoom::Attended(const Room& room) const {
    if (unwatched_ || !room.users().empty()) {
        return true;
    }
    // A player who left a running game gets his chips back only at its end.
    return std::any_of(members_.begin(), members_.end(),
                       [](const auto& member) { return member.second.id > 0; });
}

void RummyRoom::Advance(World& world, const std::shared_ptr<Room>& room, double seconds) {
    // One tick at a time, so that each game's result is written before the next one deals.
    while (seconds > 0) {
        // A call with 2.5 seconds runs as steps of 1, 1 and 0.5. The check allowance advances even
        // in steps where the table stands still.
        const double step = std::min(seconds, 1.0);
        seconds -= step;
        allowance_.Advance(step);
        if (!Attended(*room)) {
            continue;
        }
        table_.Advance(step);
        AwayTime(world, *room, step);
        // This first delivery handles ChipsReleased, which may put a player back on the waiting
        // list, so FillSeats can seat him in the same step. The second one sends out what the
        // seating caused.
        Deliver(world, *room);
        FillSeats(world, *room);
        Deliver(world, *room);
    }
}

void RummyRoom::Close(World& world, const std::shared_ptr<Room>& room) {
    // Set before anyone stands up: it stops OnHostEvent from queueing released players for a new
    // buy-in, and KeepSeat from holding seats in a closing room.
    closing_ = true;
    waiting_.clear();
    setup_.botSeats = 0;
    for (const auto& name : table_.Info().username) {
        table_.Apply(rc::StandUp{name});
    }
    Deliver(world, *room);
    // A running game ends on its own clock; the seats of those in it free at its end.
    for (int second = 0; second < kClosingSeconds && !table_.Info().username.empty(); ++second) {
        table_.Advance(1.0);
        // Standing up is asked again each second for whoever still sits, and the delivery below
        // then cashes out the seats that have come free.
        for (const auto& name : table_.Info().username) {
            table_.Apply(rc::StandUp{name});
        }
        Deliver(world, *room);
    }
    if (!stakes_.settled() || !table_.Info().username.empty()) {
        world.Log(Where() + " closed with chips the ledger has not taken; its stakes keep them");
    }
}

// ---- Delivery ----------------------------------------------------------------------------------

void RummyRoom::Deliver(World& world, const Room& room) {
    const auto dealtIn = [this](const std::string& name) { return table_.IsDealtIn(name); };
    for (int round = 0; round < kDeliveryRounds; ++round) {
        // Each round takes all pending events, then lets the bots act on them; their commands
        // raise the events of the next round. The loop ends when a round finds none.
        auto events = table_.TakeEvents();
        if (events.empty()) {
            break;
        }
        for (const auto& event : events) {
            // The room's own bookkeeping runs first and for every event, including those Encode
            // has no response for. It may erase a bot that has left, so it has to stay outside the
            // loop over bots_ below.
            OnHostEvent(world, room, event.body);
            for (auto& [name, bot] : bots_) {
                if (event.to.Reaches(name, table_.IsDealtIn(name))) {
                    bot.Observe(event);
                }
            }
            const auto response = Encode(event.body);
            if (!response) {
                continue;
            }
            auto to = Recipients(room, event.to, dealtIn);
            // A player's own cards go only to the user who proved that name.
            if (event.to.kind == games::Audience::Kind::Player) {
                std::erase_if(to, [](const auto& user) { return !user->authenticated(); });
            }
            if (!to.empty()) {
                world.SendExtensionResponse(response->command, response->params, to, &room);
            }
        }
        // Commands are collected only after the whole batch has been observed, so a bot decides on
        // the latest state it may see and not halfway through.
        for (auto& [name, bot] : bots_) {
            for (const auto& command : bot.TakeCommands()) {
                if (const auto done = table_.Apply(command); !done) {
                    world.Log(Where() + ": " + name + " refused: " + done.error());
                }
            }
        }
    }
    // Reached even when there were no events, so chip moves queued earlier are passed on with any
    // delivery.
    stakes_.Flush(world);
}

void RummyRoom::OnHostEvent(World& world, const Room& room, const rc::EventBody& body) {
    if (const auto* dealt = std::get_if<rc::PlayerCard>(&body)) {
        // Kept because WelcomeBack rebuilds the deal for a returning player from this field.
        jokerCard_ = dealt->jokerCard;
    } else if (const auto* winner = std::get_if<rc::Winner>(&body)) {
        // Must run before the shares below: it measures the same difference from the written
        // stake, which share() then overwrites, leaving every result zero.
        NoteAwayGame(*winner);
        ++games_;
        std::vector<GameShare> shares;
        auto share = [&](const std::string& user) {
            const auto it = members_.find(user);
            if (it == members_.end()) {
                world.Log(Where() + ": no account for " + user);
                return;
            }
            const Chips now = table_.ChipsOf(user);
            // The share is the change since the last write. A player written at 500 who now has
            // 460 gives -40, and 460 becomes the base for the next game.
            shares.push_back({it->second.id, now - it->second.written});
            it->second.written = now;
        };
        share(winner->winnerName);
        for (const auto& loser : winner->loosePlayer) {
            share(loser);
        }
        stakes_.Settle(table_.handNumber(), shares);
    } else if (const auto* released = std::get_if<games::ChipsReleased>(&body)) {
        const auto it = members_.find(released->user);
        if (it == members_.end()) {
            world.Log(Where() + ": no account for " + released->user);
            return;
        }
        // A difference is only logged; the cash-out still uses the amount the engine released.
        if (released->amount != it->second.written) {
            world.Log(Where() + ": " + released->user + " leaves with " +
                      std::to_string(released->amount) + " chips, the ledger holds " +
                      std::to_string(it->second.written));
        }
        stakes_.CashOut(it->second.id, released->amount);
        // The entry goes only after the cash-out has used its number. Erasing from bots_ does
        // nothing when the name is a person's.
        members_.erase(it);
        bots_.erase(released->user);
        // Stood up for want of chips while still here: he buys in again from his balance once
        // the cash-out is written, or hears why he cannot.
        const bool here = std::any_of(room.users().begin(), room.users().end(), [&](const auto& u) {
            return u->authenticated() && u->name() == released->user;
        });
        if (here && !closing_ &&
            std::find(waiting_.begin(), waiting_.end(), released->user) == waiting_.end()) {
            waiting_.push_back(released->user);
        }
    }
}

} // namespace server::rooms::rummy
