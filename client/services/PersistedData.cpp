#include "PersistedData.h"

#include <nlohmann/json.hpp>

namespace client {

std::string PersistedData::Serialize() const {
    return nlohmann::json{{"gameVersion", gameVersion}, {"bestScore", bestScore}, {"u", u}}.dump();
}

std::optional<PersistedData> PersistedData::Deserialize(std::string_view text, std::string& error) {
    nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
    if (record.is_discarded() || !record.is_object()) {
        error = "the record is not a JSON object";
        return std::nullopt;
    }
    PersistedData data;
    auto gameVersion = record.find("gameVersion");
    auto bestScore = record.find("bestScore");
    auto u = record.find("u");
    if ((gameVersion != record.end() && !gameVersion->is_string()) ||
        (bestScore != record.end() && !bestScore->is_number_integer()) ||
        (u != record.end() && !u->is_string())) {
        error = "a field of the record has the wrong kind";
        return std::nullopt;
    }
    if (gameVersion != record.end())
        data.gameVersion = gameVersion->get<std::string>();
    if (bestScore != record.end())
        data.bestScore = bestScore->get<int>();
    if (u != record.end())
        data.u = u->get<std::string>();
    return data;
}

} // namespace client
