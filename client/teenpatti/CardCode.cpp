/*
 * Turns a comma-separated hand string into cards, all or nothing: the first piece that does not
 * read discards the cards already gathered. Each piece is split at its first underscore, and both
 * halves must be whole decimal integers within the limits.
 */
#include "client/teenpatti/CardCode.h"

#include <charconv>

namespace client {

namespace {

std::optional<int> ParseNumber(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [last, error] = std::from_chars(text.data(), end, value);
    // The whole text must be used up, so "4x" is refused although from_chars reads a 4 from it.
    if (text.empty() || error != std::errc() || last != end)
        return std::nullopt;
    return value;
}

std::optional<CardCode> ParseCard(std::string_view card) {
    const std::size_t split = card.find('_');
    if (split == std::string_view::npos)
        return std::nullopt;
    const auto number = ParseNumber(card.substr(0, split));
    const auto suit = ParseNumber(card.substr(split + 1));
    if (!number || !suit || *number < CardCode::kLowestNumber ||
        *number > CardCode::kHighestNumber || *suit < 1 || *suit > CardCode::kSuits)
        return std::nullopt;
    return CardCode{*number, *suit};
}

} // namespace

std::optional<std::vector<CardCode>> CardCode::ParseHand(std::string_view hand) {
    std::vector<CardCode> cards;
    if (hand.empty())
        return cards;
    while (true) {
        const std::size_t comma = hand.find(',');
        // Without a comma the length is npos, which takes the rest; "14_1," leaves an empty last
        // piece, and that fails.
        const auto card = ParseCard(hand.substr(0, comma));
        if (!card)
            return std::nullopt;
        cards.push_back(*card);
        if (comma == std::string_view::npos)
            return cards;
        hand.remove_prefix(comma + 1);
    }
}

} // namespace client
