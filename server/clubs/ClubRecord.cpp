#include "server/clubs/ClubRecord.h"

#include "server/economy/WireChips.h"

#include <nlohmann/json.hpp>

namespace server::clubs {

std::string ClubRecord(const Club& club, const ClubView& view) {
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
    nlohmann::json trades = nlohmann::json::array();
    for (const ClubTrade& trade : view.trades) {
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
        {"clubTradeData", std::move(trades)},
        {"tables", view.tables},
    };
    return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace server::clubs
