// TeenPattiRoom: what the room tells about itself on request, to the asker alone: the live
// results and the rules. Anyone in the room may ask (the room group lets only its users in).
#include "server/core/Room.h"
#include "server/core/User.h"
#include "server/core/World.h"
#include "server/rooms/teenpatti/SeatAnswers.h"
#include "server/rooms/teenpatti/TableReports.h"
#include "server/rooms/teenpatti/TeenPattiRoom.h"

namespace server::rooms::teenpatti {

void TeenPattiRoom::Handle(World& world, const ExtensionRequest& request, const AskResults&) {
    const auto seats = table_.Info().users;
    LiveResults results;
    results.rows =
        results_.Rows(seats, [this](const std::string& user) { return table_.ChipsOf(user); });
    for (const auto& user : request.room->users()) {
        if (SeatIndex(seats, user->name()) < 0) {
            results.spectators.push_back(user->name());
        }
    }
    results.secondsLeft = lifetime_.SecondsLeft();
    world.SendExtensionResponse(kLiveResults, EncodeLiveResults(results), request.user,
                                request.room.get());
}

void TeenPattiRoom::Handle(World& world, const ExtensionRequest& request, const AskRules&) {
    world.SendExtensionResponse(kTableRules, EncodeTableRules(setup_), request.user,
                                request.room.get());
}

} // namespace server::rooms::teenpatti
