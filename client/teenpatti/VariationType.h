#pragma once

#include <string>

namespace client {

// The variations a chooser may pick for a hand; the server knows their rules, the client sends
// and shows the name.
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
    Triple555 = 11
};

// The name the server reads ("AK47").
std::string VariationName(VariationType type);
// A variation's name as the player reads it in his language; a name no variation has is
// shown as it is.
std::string VariationText(const std::string& name);

} // namespace client
