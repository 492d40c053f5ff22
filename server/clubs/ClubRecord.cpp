/*
 * Writes clubs and chip movements as JSON text. ClubRecord shows everything its view holds, so
 * whatever the asker may not see has to be left out before the call. MovementRecord puts both
 * sides of a movement into words through SideText, which needs to know whether a side is the
 * source or the target.
 */
#include "server/clubs/ClubRecord.h"

#include "server/economy/Place.h"
#include "server/economy/WireChips.h"

#include <nlohmann/json.hpp>

namespace server::clubs {

std::string ClubRecord(const Club& club, const ClubView& view) {
    // Set up as an object, so that a view without members is written as {} and not as null.
    // Entries are keyed by user name: a second member of the same name would replace the first.
    nlohmann::json joined = nlohmann::json::object();
    for (const auto& [member, chips, play] : view.members) {
        joined[member.username] = {
            {"playerClubAmount", economy::ChipsToWire(chips)},
            {"fee", economy::ChipsToWire(play.fee)},
            {"winnings", economy::ChipsToWire(play.winnings)},
            {"hands", play.hands},
            {"lastLogin", member.lastLogin},
            {"lastPlayed", play.lastPlayed},
        };
    }
    // An array from the start for the same reason: no trades gives [] and not null.
    nlohmann::json trades = nlohmann::json::array();
    for (const ClubTrade& trade : view.trades) {
        // The direction decides which side the club stands on: chips sent out to Asha read from
        // the club to Asha with "isSendOut" as the text "true", not a JSON boolean; chips she
        // returns swap the two names and say "false".
        trades.push_back({
            {"from", trade.sentOut ? club.name : trade.member},
            {"to", trade.sentOut ? trade.member : club.name},
            {"isSendOut", trade.sentOut ? "true" : "false"},
            {"amount", economy::ChipsText(trade.amount)},
            {"date", trade.date},
        });
    }
    const nlohmann::json record = {
        {"username", club.managerName},
        {"ClubId", std::to_string(club.id)},
        {"clubDescription", club.description},
        {"clubName", club.name},
        {"totalPlayerWinning", economy::ChipsText(view.totalWinnings)},
        {"clubAmount", economy::ChipsToWire(view.bank)},
        {"gamePlayed", view.hands},
        {"joinedPlayer", std::move(joined)},
        {"memberCount", view.memberCount},
        {"clubTradeData", std::move(trades)},
        {"tables", view.tables},
    };
    // -1 keeps the record on one line. The replace handler writes U+FFFD for bytes that are not
    // valid UTF-8; the default one would throw, and a single bad name would cost the whole record.
    return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

// A place as the manager reads it: "bank", "club fees", "Asha", "Asha's stake", "Asha's own
// chips"; bots (negative accounts) by number; a side without a place says where the chips
// came from or went.
std::string SideText(const MovementSide& side, bool source) {
    // A player's own chips are identified by the owner, other places by the member. Account -3
    // becomes "bot 3" whatever its name; account 12 becomes its name or, without one, "account
    // 12".
    const std::int64_t account = side.kind == "player" ? side.owner : side.member;
    const std::string who = account < 0          ? "bot " + std::to_string(-account)
                            : !side.name.empty() ? side.name
                                                 : "account " + std::to_string(account);
    if (side.kind.empty()) {
        return source ? "minted" : "burned";
    }
    if (side.kind == "club") {
        return "bank";
    }
    if (side.kind == "fee") {
        return side.owner == economy::Place::kHouse ? "house fees" : "club fees";
    }
    if (side.kind == "stake") {
        return who + "'s stake";
    }
    if (side.kind == "player") {
        return who + "'s own chips";
    }
    // Any kind not handled above reads as the bare name.
    return who;
}

} // namespace

std::string MovementRecord(const ClubMovement& movement) {
    const nlohmann::json record = {
        {"time", movement.time},
        {"from", SideText(movement.from, true)},
        {"to", SideText(movement.to, false)},
        {"amount", economy::ChipsToWire(movement.amount)},
        {"reason", movement.reason},
        {"table", movement.table},
        {"hand", movement.hand},
    };
    return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace server::clubs
