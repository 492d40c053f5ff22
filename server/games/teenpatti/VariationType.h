#pragma once

#include "cards/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace server::games {

// Teen Patti variations; the numbers and names are those the tables send as text.
enum class VariationType {
    None = 0,
    AK47 = 1,
    AK56 = 2,
    LowestJoker = 3,
    HighestJoker = 4,
    RevolvingJoker = 5,
    Muflis = 6,
    LoveStory1942 = 7,
    LittleKing = 8,
    LallanKallan = 9,
    Triple999 = 10,
    Triple555 = 11,
};

// The name as sent, e.g. "AK47".
std::string_view VariationName(VariationType type);
// A variation a table can play, by name: refused with the reason when unknown or not playable.
Result<VariationType> PlayableVariation(std::string_view name);
bool IsImplemented(VariationType type);
// The variations a chooser may be offered, in enum order.
std::vector<VariationType> ImplementedVariations();

} // namespace server::games
