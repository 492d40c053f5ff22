/*
 * Answers two requests of a club's manager about a range of days: totals with a list of games, and
 * the ledger's rows a page at a time. Both handlers go through Ask, which checks the account, the
 * keys, the manager and the dates, and turns the days into a time range for the store. They then
 * query the store with that range and echo the day texts in the answer. A failed query is reported
 * through the gate as unavailable.
 */
#include "server/clubs/StatisticsCommands.h"

#include "server/clubs/ClubRecord.h"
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
constexpr const char* kCursorRefusal = "\"after\" is the \"next\" of the page before";

} // namespace

ClubCommands StatisticsCommands::Commands() {
    // The handlers hold a bare pointer to this object, so it must outlive whatever keeps them.
    return {{"ClubData",
             [this](World& world, const ExtensionRequest& request) { Between(world, request); }},
            {"ClubLedger",
             [this](World& world, const ExtensionRequest& request) { Movements(world, request); }}};
}

// The checks go from who asks to what is asked, and the days are looked at only once the manager
// is known. On an empty result the callers just return, the client having had its refusal.
std::optional<StatisticsCommands::Asked>
StatisticsCommands::Ask(World& world, const ExtensionRequest& request, RequestParams& in) {
    const auto account = services_.gate.Proved(world, request);
    if (!account) {
        return std::nullopt;
    }
    const auto* clubText = in.Required<std::string>("clubId");
    const auto* fromText = in.Required<std::string>("from");
    const auto* toText = in.Required<std::string>("to");
    // Absent, the days are UTC days, as they were before devices sent their offset.
    const std::chrono::minutes utcOffset{in.Optional<std::int32_t>("utcOffset", 0)};
    // One check covers the keys read above and those the command read from the same reader before
    // calling.
    if (!in.ok()) {
        Refuse(world, request, *in.refusal());
        return std::nullopt;
    }
    auto manager = services_.gate.ManagerOf(world, request, *account, *clubText);
    if (!manager) {
        return std::nullopt;
    }
    const auto from = DayFromWire(*fromText);
    const auto to = DayFromWire(*toText);
    if (!from || !to) {
        Refuse(world, request, "Days read YYYY/MM/DD, as 2026/12/24");
        return std::nullopt;
    }
    // Equal days pass and mean a range of one day.
    if (*from > *to) {
        Refuse(world, request, "The first day comes after the last");
        return std::nullopt;
    }
    if (std::chrono::abs(utcOffset) > kMostUtcOffset) {
        Refuse(world, request, kOffsetRefusal);
        return std::nullopt;
    }
    // The device's days start at its own midnights: the range ends where the day after the last
    // starts.
    ClubStore::PlayRows rows;
    // For 2026/12/24 as both days and offset 0, the range runs from midnight UTC of the 24th to
    // midnight UTC of the 25th, so the last day counts in full.
    rows.since = DayStartUtc(*from, utcOffset);
    rows.before = DayStartUtc(*to + std::chrono::days{1}, utcOffset);
    return Asked{std::move(*manager), std::move(rows), *fromText, *toText};
}

void StatisticsCommands::Between(World& world, const ExtensionRequest& request) {
    RequestParams in(*request.params);
    const auto asked = Ask(world, request, in);
    if (!asked) {
        return;
    }
    const auto& manager = asked->manager;
    auto play = services_.store.PlayOf(manager.club.id, asked->rows);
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
    answer.PutUtfString("clubId", std::to_string(manager.club.id));
    answer.PutUtfString("from", asked->from);
    answer.PutUtfString("to", asked->to);
    // By default dump throws on a string that is not valid UTF-8; with replace the bad bytes
    // become a replacement character and the answer still goes out.
    answer.PutUtfString("data",
                        data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    Answer(world, request, std::move(answer));
}

void StatisticsCommands::Movements(World& world, const ExtensionRequest& request) {
    RequestParams in(*request.params);
    // Read before the other keys are checked, so that its kind is checked with theirs.
    const std::string after = in.Optional<std::string>("after", "");
    auto asked = Ask(world, request, in);
    if (!asked) {
        return;
    }
    if (!after.empty()) {
        // The cursor is a ledger row number in decimal text, read here with the parser for club
        // ids.
        const auto row = ParseClubId(after);
        if (!row) {
            Refuse(world, request, kCursorRefusal);
            return;
        }
        asked->rows.afterRow = *row;
    }
    const std::int64_t club = asked->manager.club.id;
    // One row more than a page tells whether another page follows.
    auto movements = services_.store.MovementsOf(club, asked->rows, kLedgerPage + 1);
    if (!movements) {
        services_.gate.Unavailable(world, request, movements.error());
        return;
    }
    std::string next;
    // With 501 rows back, the 501st is dropped and the cursor names the 500th, the last one sent,
    // so the dropped row is left for the next request. With 500 or fewer the cursor stays empty,
    // which tells the client that this is the last page.
    if (std::ssize(*movements) > kLedgerPage) {
        movements->pop_back();
        next = std::to_string(movements->back().row);
    }
    std::vector<std::string> rows;
    rows.reserve(movements->size());
    for (const auto& movement : *movements) {
        rows.push_back(MovementRecord(movement));
    }
    realtime::DataObject answer;
    answer.PutUtfString("clubId", std::to_string(club));
    answer.PutUtfString("from", asked->from);
    answer.PutUtfString("to", asked->to);
    answer.PutUtfStringArray("rows", std::move(rows));
    answer.PutUtfString("next", next);
    Answer(world, request, std::move(answer));
}

} // namespace server::clubs
