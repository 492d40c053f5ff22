/*
 * Gives each variation its server name and its text for the player, the name also serving as the
 * end of the language key.
 */
#include "client/teenpatti/VariationType.h"

#include "client/services/Localization.h"
#include "client/teenpatti/TableTexts.h"

#include <array>

namespace client {

std::string VariationName(VariationType type) {
    // Indexed by the enum's value, so order and count must match VariationType; a value outside
    // the table gives "None".
    static constexpr std::array<const char*, 12> kNames = {
        "None",   "AK47",          "AK56",       "LowestJoker",  "HighestJoker", "RevolvingJoker",
        "Muflis", "LoveStory1942", "LittleKing", "LallanKallan", "Triple999",    "Triple555"};
    const auto index = static_cast<std::size_t>(type);
    return index < kNames.size() ? kNames[index] : "None";
}

std::string VariationText(const std::string& name) {
    // Starts at 1, so "None" is returned untranslated.
    for (int v = 1; v <= static_cast<int>(VariationType::Triple555); ++v)
        if (VariationName(static_cast<VariationType>(v)) == name)
            return Localization::GetString(table_texts::kVariationPrefix + name);
    return name;
}

} // namespace client
