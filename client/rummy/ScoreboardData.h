#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace client::rummy {

// One player's result of a game, read from the JSON of "playerData"; a missing member keeps its
// zero value.
struct ScoreboardData {
    std::string username;
    std::int32_t points = 0;
    bool isDropped = false;
    bool isWinner = false;
    bool wrongDeclaration = false;
    std::vector<std::string> cards;

    // None when the text is not a JSON object whose members have these kinds.
    static std::optional<ScoreboardData> Read(const std::string& json);
};

} // namespace client::rummy
