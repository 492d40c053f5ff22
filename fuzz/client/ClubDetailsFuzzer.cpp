// Feeds arbitrary text to the reader of the lobby's club record, with its members' standings and
// its chip movements. A refused text says why. An accepted record holds exactly what its
// members say, and written out again it reads back the same.
#include "client/lobby/ClubDetails.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

namespace {

void Require(bool holds) {
    if (!holds)
        std::abort();
}

nlohmann::json Written(const client::LoadPlayerClubData& member) {
    return {{"playerClubAmount", member.playerClubAmount},
            {"fee", member.fee},
            {"winnings", member.winnings},
            {"hands", member.hands},
            {"lastLogin", member.lastLogin},
            {"lastPlayed", member.lastPlayed}};
}

nlohmann::json Written(const client::CLubTradeData& trade) {
    return {{"from", trade.from},
            {"to", trade.to},
            {"isSendOut", trade.isSendOut},
            {"amount", trade.amount},
            {"date", trade.date}};
}

nlohmann::json Written(const client::ClubDetails& club) {
    nlohmann::json members = nlohmann::json::object();
    for (const auto& [name, member] : club.joinedPlayer)
        members[name] = Written(member);
    nlohmann::json trades = nlohmann::json::array();
    for (const auto& trade : club.clubTradeData)
        trades.push_back(Written(trade));
    return {{"username", club.username},
            {"ClubId", club.ClubId},
            {"clubAmount", club.clubAmount},
            {"clubDescription", club.clubDescription},
            {"clubName", club.clubName},
            {"gamePlayed", club.gamePlayed},
            {"totalPlayerWinning", club.totalPlayerWinning},
            {"joinedPlayer", members},
            {"clubTradeData", trades},
            {"tables", club.tables},
            {"memberCount", club.memberCount}};
}

// Every member the source gives (not null) reads as written: the same value, numbers not cut.
void RequireAsWritten(const nlohmann::json& source, const nlohmann::json& written) {
    for (const auto& [member, value] : written.items()) {
        const auto it = source.find(member);
        if (it == source.end() || it->is_null())
            continue;
        if (member == "joinedPlayer") {
            Require(it->size() == value.size());
            for (const auto& [name, standing] : value.items())
                RequireAsWritten(it->at(name), standing);
        } else if (member == "clubTradeData") {
            Require(it->size() == value.size());
            for (std::size_t i = 0; i < value.size(); ++i)
                RequireAsWritten(it->at(i), value[i]);
        } else if (value.is_number_float()) {
            Require(it->is_number() && it->get<double>() == value.get<double>());
        } else {
            Require(*it == value);
        }
    }
}

bool Finite(const client::ClubDetails& club) {
    bool finite = std::isfinite(club.clubAmount);
    for (const auto& [name, member] : club.joinedPlayer)
        finite = finite && std::isfinite(member.playerClubAmount) && std::isfinite(member.fee) &&
                 std::isfinite(member.winnings);
    return finite;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = client::ClubDetails::FromJson(text);
    if (!read) {
        Require(!read.error.empty());
        return 0;
    }
    // JSON has no word for an amount beyond a double; the parser's reading of one never is.
    Require(Finite(*read.club));
    const nlohmann::json written = Written(*read.club);
    RequireAsWritten(nlohmann::json::parse(text), written);
    const auto again = client::ClubDetails::FromJson(written.dump());
    Require(again && *again.club == *read.club);
    return 0;
}
