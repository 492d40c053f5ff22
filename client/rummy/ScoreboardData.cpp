/*
 * Turns one player's JSON text into a ScoreboardData, or into nothing when the text cannot be
 * used.
 */
#include "client/rummy/ScoreboardData.h"

#include <nlohmann/json.hpp>

namespace client::rummy {

std::optional<ScoreboardData> ScoreboardData::Read(const std::string& json) {
    // The false argument turns parse exceptions off: broken text gives a discarded value, which is
    // not an object and so fails the next check.
    const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object())
        return std::nullopt;
    ScoreboardData d;
    try {
        // value() falls back only when the key is missing. A member of the wrong kind throws, so
        // {"points":"12"} gives nothing rather than 0 points.
        d.username = j.value("username", std::string());
        d.points = j.value("points", std::int32_t{0});
        d.isDropped = j.value("isDropped", false);
        d.isWinner = j.value("isWinner", false);
        d.wrongDeclaration = j.value("wrongDeclaration", false);
        d.cards = j.value("cards", std::vector<std::string>{});
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    return d;
}

} // namespace client::rummy
