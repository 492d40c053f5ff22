#include "client/teenpatti/VariationType.h"

#include <array>

namespace client {

std::string VariationName(VariationType type) {
    static constexpr std::array<const char*, 12> kNames = {
        "None",   "AK47",          "AK56",       "LowestJoker",  "HighestJoker", "RevolvingJoker",
        "Muflis", "LoveStory1942", "LittleKing", "LallanKallan", "Triple999",    "Triple555"};
    const auto index = static_cast<std::size_t>(type);
    return index < kNames.size() ? kNames[index] : "None";
}

} // namespace client
