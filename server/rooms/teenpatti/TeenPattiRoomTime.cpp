// TeenPattiRoom: the room's notices (who comes and goes, players moving in from another table),
// time (the bots' moves, the table's end), then delivery of the engine's events and their chips.
#include "server/core/Room.h"
#include "server/core/User.h"
#include "server/core/World.h"
#include "server/rooms/Recipients.h"
#include "server/rooms/teenpatti/SeatAnswers.h"
#include "server/rooms/teenpatti/TeenPattiResponses.h"
#include "server/rooms/teenpatti/TeenPattiRoom.h"

#include <algorithm>

namespace server::rooms::teenpatti {

namespace tp = games::teenpatti;
using realtime::DataObject;

namespace {

DataObject MinutesLeft(int minutes) {
    DataObject notice;
    notice.PutInt("remainingTime", minutes);
    return notice;
}

} // namespace

void TeenPattiRoom::OnUserJoined(World& world, const std::shared_ptr<Room>& room,
                                 const std::shared_ptr<User>& user) {
    const InfoExtras extras = Extras();
    if (auto info = Encode(table_.Info(), extras)) {
        world.SendExtensionResponse(info->command, info->params, user, room.get());
    }
    // The running hand's commitment, so that a newcomer too can check its seed once revealed.
    if (const auto running = history_.Running()) {
        if (auto started = Encode(*running, extras)) {
            world.SendExtensionResponse(started->command, started->params, user, room.get());
        }
    }
    if (const auto minutes = lifetime_.MinutesLeft()) {
        world.SendExtensionResponse("AutoExtensionNotify", MinutesLeft(*minutes), user, room.get());
    }
    WelcomeBack(world, *room, user);
    if (arrivals_.contains(user->name())) {
        SeatArrival(world, *room, *user);
        Deliver(world, *room);
    } else if (setup_.botSeats >= setup_.settings.seats) {
        // A table of bots alone (only the server makes one: a club table keeps a seat for a
        // person) plays for whoever watches.
        SeatBots(world);
        Deliver(world, *room);
    }
}

void TeenPattiRoom::OnUserLeft(World& world, const std::shared_ptr<Room>& room,
                               const std::shared_ptr<User>& user) {
    if (KeepSeat(world, *room, *user)) {
        return;
    }
    // Only the proved name sits: a guest who typed it stands nobody up.
    if (user->authenticated() && SeatIndex(table_.Info().users, user->name()) >= 0) {
        table_.Apply(tp::StandUp{user->name()});
    }
    // The last one out may leave the bots alone.
    Deliver(world, *room);
}

void TeenPattiRoom::Expect(World& world, const std::shared_ptr<Room>& room, const std::string& user,
                           std::int64_t account, Chips chips, Location at) {
    arrivals_[user] = Arrival{account, chips, at, kArrivalSeconds};
    const auto& users = room->users();
    const auto there = std::find_if(users.begin(), users.end(),
                                    [&](const auto& each) { return each->name() == user; });
    if (there != users.end()) {
        SeatArrival(world, *room, **there);
        Deliver(world, *room);
    }
}

void TeenPattiRoom::SeatArrival(World& world, const Room& room, const User& user) {
    const Arrival arrival = arrivals_.at(user.name());
    arrivals_.erase(user.name());
    if (!user.authenticated()) {
        return;
    }
    // A free seat, else one a bot gives up.
    const auto users = table_.Info().users;
    int seat = SeatIndex(users, "");
    for (size_t i = 0; seat < 0 && i < users.size(); ++i) {
        seat = TableBots::IsBot(users[i]) ? int(i) : -1;
    }
    if (const auto refused = Seat(world, user, arrival.account, seat, arrival.chips, arrival.at)) {
        DataObject answer;
        answer.PutBool("status", false);
        answer.PutUtfString("message", *refused);
        for (const auto& each : room.users()) {
            if (each->name() == user.name()) {
                world.SendExtensionResponse("selectSeat", answer, each, &room);
            }
        }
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
    for (auto it = arrivals_.begin(); it != arrivals_.end();) {
        it = (it->second.secondsLeft -= seconds) <= 0 ? arrivals_.erase(it) : std::next(it);
    }
    CountDown(world, *room, seconds);
    AwayTime(world, *room, seconds);
    Deliver(world, *room);
}

void TeenPattiRoom::CountDown(World& world, const Room& room, double seconds) {
    const auto change = lifetime_.Advance(seconds);
    if (change.minutesLeft) {
        world.SendExtensionResponseToRoom("AutoExtensionNotify", MinutesLeft(*change.minutesLeft),
                                          room);
    }
    if (change.expired && !closing_) {
        closing_ = true;
        world.SendExtensionResponseToRoom("AutoExtension", DataObject{}, room);
    }
}

bool TeenPattiRoom::Finished() const {
    // A hand in play is played out first: its pot goes to its winner as any other's.
    return closing_ && table_.phase() == games::TeenPattiTable::Phase::Waiting;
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

bool TeenPattiRoom::StandBotsUpAlone(const Room& room) {
    // A player away keeps his game going until he is back or his grace runs out.
    if (!room.users().empty() || grace_.anyAway()) {
        return false;
    }
    bool stood = false;
    for (const auto& user : table_.Info().users) {
        if (TableBots::IsBot(user)) {
            table_.Apply(tp::StandUp{user});
            bots_.Remove(user);
            stood = true;
        }
    }
    return stood;
}

bool TeenPattiRoom::MakeRoomForWatchers(const Room& room) {
    const auto users = table_.Info().users;
    if (closing_ || table_.phase() != games::TeenPattiTable::Phase::Waiting ||
        SeatIndex(users, "") >= 0) {
        return false;
    }
    const bool waiting = std::any_of(room.users().begin(), room.users().end(), [&](const auto& u) {
        return u->authenticated() && SeatIndex(users, u->name()) < 0;
    });
    const auto bot = std::find_if(users.rbegin(), users.rend(), TableBots::IsBot);
    if (!waiting || bot == users.rend()) {
        return false;
    }
    table_.Apply(tp::StandUp{*bot});
    bots_.Remove(*bot);
    return true;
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
        history_.Observe(event.body);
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
    if (StandBotsUpAlone(room) || MakeRoomForWatchers(room)) {
        Deliver(world, room);
        return;
    }
    stakes_.Flush(world);
    const auto users = table_.Info().users;
    const int seated = int(std::count_if(users.begin(), users.end(),
                                         [](const std::string& user) { return !user.empty(); }));
    if (seated != seated_) {
        seated_ = seated;
        if (hooks_.seatsChanged) {
            hooks_.seatsChanged(world, seated);
        }
    }
}

void TeenPattiRoom::OnHostEvent(World& world, const tp::EventBody& body) {
    // Every name the engine knows sat down through Seat or SeatBots, which keep its account.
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
        results_.CashedOut(released->user, released->amount);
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
        NoteAwayHand(*summary);
        won_.clear();
        stakes_.Settle(summary->handNumber, shares);
    }
}

} // namespace server::rooms::teenpatti
