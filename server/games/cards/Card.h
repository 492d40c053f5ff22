#pragma once

#include "cards/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace server::games {

// A playing card as the tables encode it: number 2..14 (14 is the ace), suit 1..4.
struct Card {
    int number = 0;
    int suit = 0;

    static constexpr int kAce = 14;
    static constexpr int kKing = 13;

    bool valid() const { return number >= 2 && number <= kAce && suit >= 1 && suit <= 4; }
    // "N_S", number first, decimal without leading zeros: 14_1 is the ace of suit 1.
    std::string Code() const;
    // Parses one card code; refuses anything that is not exactly "N_S" of a valid card.
    static Result<Card> Parse(std::string_view code);

    friend bool operator==(const Card&, const Card&) = default;
    friend auto operator<=>(const Card&, const Card&) = default;
};

using Hand = std::vector<Card>;

// Card codes joined by "," without spaces; an empty hand is "".
std::string FormatHand(const Hand& cards);
// The inverse of FormatHand; "" is the empty hand.
Result<Hand> ParseHand(std::string_view text);
// `decks` full 52-card decks in a fixed order (suit-major), the input of every shuffle.
Hand OrderedDeck(int decks);

} // namespace server::games
