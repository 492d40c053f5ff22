#include "server/clubs/ClubRecord.h"

#include "server/economy/WireChips.h"

#include <nlohmann/json.hpp>

namespace server::clubs {

std::string ClubRecord(const Club& club, const ClubView& view) {
    nlohmann::json joined = nlohmann::json::object();
    for (const auto& [member, chips] : view.members) {
        joined[member.username] = {
            {"playerClubAmount", economy::ChipsToWire(chips)},
            {"fee", economy::ChipsToWire(member.fee)},
            {"winnings", economy::ChipsToWire(member.winnings)},
            {"hands", member.hands},
            {"lastLogin", member.lastLogin},
            {"lastPlayed", member.lastPlayed},
        };
    }
    const nlohmann::json record = {
        {"username", club.managerName},
        {"ClubId", std::to_string(club.id)},
        {"clubDescription", club.description},
        {"clubName", club.name},
        {"totalPlayerWinning", economy::ChipsText(view.totalWinnings)},
        {"clubAmount", economy::ChipsToWire(view.bank)},
        {"gamePlayed", club.gamesPlayed},
        {"joinedPlayer", std::move(joined)},
        {"clubTradeData", nlohmann::json::array()},
        {"tables", view.tables},
    };
    return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace server::clubs
