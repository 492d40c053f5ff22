// Feeds arbitrary text to the reader of a past hand's record ("GetHandDetail"). A refused text
// says why. An accepted record written out again reads back the same, and each player's cards
// split into parts that are each a hand of cards or "" for cards he may not see.
#include "client/teenpatti/CardCode.h"
#include "client/teenpatti/HandDetailRecord.h"

#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace {

void Require(bool holds) {
    if (!holds)
        std::abort();
}

nlohmann::json Written(const client::HandDetailRecord& record) {
    nlohmann::json players = nlohmann::json::array();
    for (const auto& p : record.playerHandDetail)
        players.push_back({{"username", p.username},
                           {"isFold", p.isFold},
                           {"openCard", p.openCard},
                           {"isSeen", p.isSeen},
                           {"amountPlaced", p.amountPlaced},
                           {"isWinner", p.isWinner},
                           {"amountWon", p.amountWon}});
    return {{"sessionId", record.sessionId}, {"hand", record.hand},
            {"time", record.time},           {"commitment", record.commitment},
            {"seed", record.seed},           {"playerHandDetail", players}};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto read = client::HandDetailRecord::FromJson(text, error);
    Require(read.has_value() == error.empty());
    if (!read)
        return 0;
    const nlohmann::json written = Written(*read);
    std::string again;
    const auto back = client::HandDetailRecord::FromJson(written.dump(), again);
    Require(back && Written(*back) == written);
    for (const auto& player : read->playerHandDetail)
        for (const std::string& part : client::HandDetailCardParts(player.openCard))
            Require(part.empty() || client::CardCode::ParseHand(part).has_value());
    return 0;
}
