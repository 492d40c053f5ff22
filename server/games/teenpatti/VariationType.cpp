/*
 * Translates between variation values and the names sent as text, and decides which of them a
 * table can play. Names are matched exactly, including case, and a known name can still be refused
 * if IsImplemented does not list it.
 */
#include "teenpatti/VariationType.h"

#include <array>

namespace server::games {

namespace {

// Indexed by enum value, so the order must match VariationType: index 3 is LowestJoker in both. A
// new variation needs its name here at the same position, and is refused until IsImplemented lists
// it too.
constexpr std::array<std::string_view, 12> kNames = {
    "None",   "AK47",          "AK56",       "LowestJoker",  "HighestJoker", "RevolvingJoker",
    "Muflis", "LoveStory1942", "LittleKing", "LallanKallan", "Triple999",    "Triple555"};

} // namespace

std::string_view VariationName(VariationType type) {
    return kNames.at(static_cast<size_t>(type));
}

bool IsImplemented(VariationType type) {
    switch (type) {
    case VariationType::None:
    case VariationType::AK47:
    case VariationType::LowestJoker:
    case VariationType::HighestJoker:
    case VariationType::Muflis:
        return true;
    default:
        return false;
    }
}

Result<VariationType> PlayableVariation(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] != name)
            continue;
        auto type = static_cast<VariationType>(i);
        if (!IsImplemented(type))
            return Result<VariationType>::Fail("variation " + std::string(name) +
                                               " is not available at this table yet");
        return type;
    }
    return Result<VariationType>::Fail("unknown variation \"" + std::string(name) + "\"");
}

std::vector<VariationType> ImplementedVariations() {
    std::vector<VariationType> types;
    for (size_t i = 0; i < kNames.size(); ++i)
        if (IsImplemented(static_cast<VariationType>(i)))
            types.push_back(static_cast<VariationType>(i));
    return types;
}

} // namespace server::games
