// TeenPattiRoom: players whose connection went keep their seats for the table's grace period
// (docs/protocol.md, section 19). Away, a player is dealt in as before and packs when his turn
// runs out, as anyone who does not act.
#include "cards/Card.h"
#include "server/core/Connection.h"
#include "server/core/Room.h"
#include "server/core/User.h"
#include "server/core/World.h"
#include "server/rooms/LeftStakes.h"
#include "server/rooms/teenpatti/SeatAnswers.h"
#include "server/rooms/teenpatti/TeenPattiResponses.h"
#include "server/rooms/teenpatti/TeenPattiRoom.h"

namespace server::rooms::teenpatti {

namespace tp = games::teenpatti;

bool TeenPattiRoom::KeepSeat(World& world, const Room& room, const User& user) {
    const std::string& name = user.name();
    if (!user.connectionLost() || !user.authenticated() || !grace_.keeps() || closing_ ||
        SeatIndex(table_.Info().users, name) < 0) {
        return false;
    }
    grace_.Leave(name);
    world.SendExtensionResponseToRoom("PlayerAway", AwayNotice(name, true, grace_.seconds()), room);
    return true;
}

void TeenPattiRoom::WelcomeBack(World& world, const Room& room, const std::shared_ptr<User>& user) {
    const std::string& name = user->name();
    for (const auto& [away, left] : grace_.away()) {
        if (away != name) {
            world.SendExtensionResponse("PlayerAway", AwayNotice(away, true, left.secondsLeft),
                                        user, &room);
        }
    }
    if (hooks_.leftStakes) {
        if (const auto chips = hooks_.leftStakes(world, *user)) {
            world.SendExtensionResponse("HandInterrupted",
                                        InterruptedNotice(*chips, "your club chips"), user, &room);
        }
    }
    // Only the proved name takes the kept seat back.
    if (!user->authenticated()) {
        return;
    }
    const auto back = grace_.Return(name);
    if (!back || SeatIndex(table_.Info().users, name) < 0) {
        return;
    }
    const bool inHand = table_.IsDealtIn(name);
    if (inHand) {
        // His own hand filled in, as the deal sent it to him.
        const auto info = table_.Info();
        tp::PlayerCards cards;
        for (size_t seat = 0; seat < info.users.size(); ++seat) {
            if (info.playing[seat]) {
                cards.users.push_back(info.users[seat]);
                cards.hands.push_back(
                    info.users[seat] == name ? games::FormatHand(table_.HandOf(name)) : "");
            }
        }
        if (auto response = Encode(cards, Extras())) {
            world.SendExtensionResponse(response->command, response->params, user, &room);
        }
    }
    world.SendExtensionResponse("AwayReport", AwayReport(*back, table_.ChipsOf(name), inHand), user,
                                &room);
    addresses_[name] = user->connection()->address();
    world.SendExtensionResponseToRoom("PlayerAway", AwayNotice(name, false, 0), room);
}

void TeenPattiRoom::AwayTime(World& world, const Room& room, double seconds) {
    const auto users = table_.Info().users;
    for (const auto& [name, away] : std::map(grace_.away())) {
        // Stood up meanwhile (short of the boot, the table closing): nothing to keep.
        if (SeatIndex(users, name) < 0) {
            grace_.Forget(name);
        }
    }
    for (const auto& name : grace_.Advance(seconds)) {
        table_.Apply(tp::StandUp{name});
        world.SendExtensionResponseToRoom("PlayerAway", AwayNotice(name, false, 0), room);
    }
}

void TeenPattiRoom::NoteAwayHand(const tp::HandSummary& summary) {
    if (!grace_.anyAway()) {
        return;
    }
    std::map<std::string, Chips> net;
    for (const auto& player : summary.players) {
        net[player.username] = won_[player.username] - player.amountPlaced;
    }
    grace_.NoteHand(net);
}

} // namespace server::rooms::teenpatti
