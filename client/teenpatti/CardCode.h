#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace client {

// One card of a hand string: its number (2 to 14, ace high) and its suit (1 to 4).
struct CardCode {
    int number = 0;
    int suit = 0;

    static constexpr int kLowestNumber = 2;
    static constexpr int kHighestNumber = 14;
    static constexpr int kSuits = 4;

    // Reads a hand string ("14_1,10_3,2_4"); none when a card is not "number_suit" in range. An
    // empty string is an empty hand (a hand this receiver may not see).
    static std::optional<std::vector<CardCode>> ParseHand(std::string_view hand);
};

} // namespace client
