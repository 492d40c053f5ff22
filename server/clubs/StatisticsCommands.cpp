#include "server/clubs/StatisticsCommands.h"

#include "server/clubs/ClubReply.h"
#include "server/clubs/ClubTime.h"
#include "server/core/RequestParams.h"
#include "server/economy/WireChips.h"

#include <nlohmann/json.hpp>

namespace server::clubs {

ClubCommands StatisticsCommands::Commands() {
    return {{"ClubData",
             [this](World& world, const ExtensionRequest& request) { Between(world, request); }}};
}

void StatisticsCommands::Between(World& world, const ExtensionRequest& request) {
    const auto account = services_.gate.Proved(world, request);
    if (!account) {
        return;
    }
    RequestParams in(*request.params);
    const auto* clubText = in.Required<std::string>("clubId");
    const auto* fromText = in.Required<std::string>("from");
    const auto* toText = in.Required<std::string>("to");
    if (!in.ok()) {
        Refuse(world, request, *in.refusal());
        return;
    }
    const auto manager = services_.gate.ManagerOf(world, request, *account, *clubText);
    if (!manager) {
        return;
    }
    const auto from = DayFromWire(*fromText);
    const auto to = DayFromWire(*toText);
    if (!from || !to) {
        Refuse(world, request, "Days read YYYY/MM/DD, as 2026/12/24");
        return;
    }
    if (*from > *to) {
        Refuse(world, request, "The first day comes after the last");
        return;
    }
    ClubStore::PlayRows rows;
    rows.firstDay = *from;
    rows.lastDay = *to;
    auto play = services_.store.PlayOf(manager->club.id, rows);
    if (!play) {
        services_.gate.Unavailable(world, request, play.error());
        return;
    }
    nlohmann::json games = nlohmann::json::array();
    for (const GamePlay& game : play->games) {
        // The game record's amounts are ints: whole chips.
        games.push_back({{"fee", game.fee / kHundredthsPerChip},
                         {"bootAmount", game.boot / kHundredthsPerChip},
                         {"type", game.type},
                         {"hands", game.hands},
                         {"createdTime", game.opened}});
    }
    const nlohmann::json data = {
        {"gamePlayed", play->hands},
        {"totalPlayerWinning", economy::ChipsToWire(play->winnings)},
        {"fee", economy::ChipsToWire(play->fee)},
        {"gameData", std::move(games)},
    };
    realtime::DataObject answer;
    answer.PutUtfString("clubId", std::to_string(manager->club.id));
    answer.PutUtfString("from", *fromText);
    answer.PutUtfString("to", *toText);
    answer.PutUtfString("data",
                        data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    Answer(world, request, std::move(answer));
}

} // namespace server::clubs
