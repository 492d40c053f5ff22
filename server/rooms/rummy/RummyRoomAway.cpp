// RummyRoom: players whose connection went keep their seats for the room's grace period
// (docs/protocol.md, section 19). Away, a player's turns run out as the engine plays a turn
// nobody takes.
#include "cards/Card.h"
#include "server/core/Room.h"
#include "server/core/User.h"
#include "server/core/World.h"
#include "server/rooms/LeftStakes.h"
#include "server/rooms/rummy/RummyResponses.h"
#include "server/rooms/rummy/RummyRoom.h"

namespace server::rooms::rummy {

namespace rc = games::rummy;

bool RummyRoom::KeepSeat(World& world, const Room& room, const User& user) {
    const std::string& name = user.name();
    // Failing any one of these makes OnUserLeft stand him up at once: a deliberate exit, an
    // unproved name, a room without a grace period, a closing room, or no seat to keep.
    if (!user.connectionLost() || !user.authenticated() || !grace_.keeps() || closing_ ||
        !Seated(name)) {
        return false;
    }
    grace_.Leave(name);
    world.SendExtensionResponseToRoom("PlayerAway", AwayNotice(name, true, grace_.seconds()), room);
    return true;
}

void RummyRoom::WelcomeBack(World& world, const Room& room, const std::shared_ptr<User>& user) {
    const std::string& name = user->name();
    // Sent before the sign-in test, so those who only watch learn who is away too. His own name is
    // left out, since his return is announced below.
    for (const auto& [away, left] : grace_.away()) {
        if (away != name) {
            world.SendExtensionResponse("PlayerAway", AwayNotice(away, true, left.secondsLeft),
                                        user, &room);
        }
    }
    if (!user->authenticated()) {
        return;
    }
    if (leftStakes_) {
        // A failed lookup is only logged and does not hold up the rest of his welcome. A name
        // without an account simply gets no notice.
        auto account = accountOf_(name);
        if (!account) {
            world.Log(Where() + ": " + account.error());
        } else if (const auto chips = *account ? leftStakes_(**account) : std::nullopt) {
            world.SendExtensionResponse("HandInterrupted",
                                        InterruptedNotice(*chips, "your balance"), user, &room);
        }
    }
    const auto back = grace_.Return(name);
    // Both are needed: he may never have been away, or his seat may have gone in the meantime, and
    // then there is nothing to report.
    if (!back || !Seated(name)) {
        return;
    }
    const bool inGame = table_.IsDealtIn(name);
    if (inGame) {
        // His hand as it stands now, in the deal's shape.
        const auto info = table_.Info();
        rc::PlayerCard cards;
        cards.jokerCard = jokerCard_;
        // The open card is the last one on the pile, or an empty text while the pile is empty.
        cards.openCard = table_.pile().empty() ? "" : table_.pile().back().Code();
        // The two lists grow together, one entry for each player in the game, and only his own
        // entry carries cards. If A, B and C play and B returns, playerCard is empty, B's hand,
        // empty.
        for (size_t seat = 0; seat < info.username.size(); ++seat) {
            if (info.isPlaying[seat]) {
                cards.username.push_back(info.username[seat]);
                cards.playerCard.push_back(
                    info.username[seat] == name ? games::FormatHand(table_.HandOf(name)) : "");
            }
        }
        if (auto response = Encode(cards)) {
            world.SendExtensionResponse(response->command, response->params, user, &room);
        }
    }
    // The report goes to him alone; the notice after it tells the whole room that he is no longer
    // away.
    world.SendExtensionResponse("AwayReport", AwayReport(*back, table_.ChipsOf(name), inGame), user,
                                &room);
    world.SendExtensionResponseToRoom("PlayerAway", AwayNotice(name, false, 0), room);
}

void RummyRoom::AwayTime(World& world, const Room& room, double seconds) {
    // The loop runs over a copy, because Forget changes the away list and would upset an iteration
    // over the original. It drops those who lost their seat while away, so that no grace runs out
    // for them.
    for (const auto& [name, away] : std::map(grace_.away())) {
        if (!Seated(name)) {
            grace_.Forget(name);
        }
    }
    // Standing up only raises events here. Advance calls Deliver straight after, and that is where
    // the chips are cashed out.
    for (const auto& name : grace_.Advance(seconds)) {
        table_.Apply(rc::StandUp{name});
        world.SendExtensionResponseToRoom("PlayerAway", AwayNotice(name, false, 0), room);
    }
}

void RummyRoom::NoteAwayGame(const rc::Winner& winner) {
    if (!grace_.anyAway()) {
        return;
    }
    std::map<std::string, Chips> net;
    const auto note = [&](const std::string& user) {
        if (const auto it = members_.find(user); it != members_.end()) {
            // Measured against the stake last written, so this has to be called before OnHostEvent
            // updates it. Names without a member entry are left out.
            net[user] = table_.ChipsOf(user) - it->second.written;
        }
    };
    note(winner.winnerName);
    for (const auto& loser : winner.loosePlayer) {
        note(loser);
    }
    grace_.NoteHand(net);
}

} // namespace server::rooms::rummy
