#include "server/clubs/StatisticsCommands.h"

#include "server/clubs/ClubReply.h"
#include "server/clubs/ClubTime.h"
#include "server/core/RequestParams.h"
#include "server/economy/WireChips.h"

#include <chrono>
#include <nlohmann/json.hpp>

namespace server::clubs {
namespace {

constexpr const char* kOffsetRefusal =
    "\"utcOffset\" is the device's minutes from UTC, from -840 to 840";

} // namespace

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
    // Absent, the days are UTC days, as they were before devices sent their offset.
    const std::chrono::minutes utcOffset{in.Optional<std::int32_t>("utcOffset", 0)};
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
    if (std::chrono::abs(utcOffset) > kMostUtcOffset) {
        Refuse(world, request, kOffsetRefusal);
        return;
    }
    // The device's days start at its own midnights: the range ends where the day after the last
    // starts.
    ClubStore::PlayRows rows;
    rows.since = DayStartUtc(*from, utcOffset);
    rows.before = DayStartUtc(*to + std::chrono::days{1}, utcOffset);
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
