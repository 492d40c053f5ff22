#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace client::rummy {

// One card code "number_suit" (7_3: card 7 of suit 3), decimal without leading zeros.
struct RummyCard {
    int number = 0;
    int suit = 0;

    static constexpr int kLowestNumber = 2;
    static constexpr int kHighestNumber = 14;
    static constexpr int kSuits = 4;

    // None unless the code is "number_suit" with both in range.
    static std::optional<RummyCard> Parse(std::string_view code);
    // The cards of a hand string ("2_1,9_1"); none when one is not a card. "" is no cards.
    static std::optional<std::vector<std::string>> SplitHand(std::string_view hand);
    // "number_suit".
    std::string Code() const;
    // The name of this card's picture.
    std::string Sprite() const;
};

} // namespace client::rummy
