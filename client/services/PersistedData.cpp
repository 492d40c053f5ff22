/*
 * Converts the record to and from the text of one JSON object. A member that is absent keeps its
 * default, while one of the wrong kind rejects the whole record; unknown members are ignored.
 * Since `p` is neither written nor read, a caller that needs it must fill it in after Deserialize.
 */
#include "PersistedData.h"

#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace client {

namespace {

// A score cut down to an int would be another score.
bool IsInt(const nlohmann::json& value) {
    // Goes first because is_number_integer is true for unsigned numbers too, and one above the
    // int64 range would turn negative in the signed test.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    return value.is_number_integer() && value.get<std::int64_t>() >= INT_MIN &&
           value.get<std::int64_t>() <= INT_MAX;
}

} // namespace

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
    // All kinds are checked before any value is read, since get throws on a mismatch. A null
    // member counts as the wrong kind.
    if ((gameVersion != record.end() && !gameVersion->is_string()) ||
        (bestScore != record.end() && !IsInt(*bestScore)) ||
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
