/*
 * Converts between card codes of the form number_suit and RummyCard values, and splits a
 * comma-separated hand into its codes. Parsing is strict, so a code that is accepted equals what
 * Code() writes for the parsed card.
 */
#include "client/rummy/RummyCard.h"

#include <charconv>

namespace client::rummy {

namespace {

std::optional<int> Decimal(std::string_view text) {
    // Leading zeros are refused to leave one spelling per card: "5_3" parses, "05_3" does not.
    if (text.empty() || text.size() > 2 || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end is compared to refuse text
    // such as "1x".
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<RummyCard> RummyCard::Parse(std::string_view code) {
    const std::size_t cut = code.find('_');
    if (cut == std::string_view::npos)
        return std::nullopt;
    const auto number = Decimal(code.substr(0, cut));
    // A second underscore ends up in this part and fails as a number, as in "5_3_1".
    const auto suit = Decimal(code.substr(cut + 1));
    if (!number || !suit || *number < kLowestNumber || *number > kHighestNumber || *suit < 1 ||
        *suit > kSuits)
        return std::nullopt;
    return RummyCard{*number, *suit};
}

std::optional<std::vector<std::string>> RummyCard::SplitHand(std::string_view hand) {
    std::vector<std::string> cards;
    // An empty hand is a valid hand without cards, unlike a malformed one, which gives nullopt.
    if (hand.empty())
        return cards;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = hand.find(',', start);
        // For the last code comma is npos, and substr cuts the oversized length at the end of the
        // text.
        const std::string_view code = hand.substr(start, comma - start);
        // One bad code rejects the whole hand; a trailing comma does too, since it leaves an empty
        // last code.
        if (!Parse(code))
            return std::nullopt;
        cards.emplace_back(code);
        if (comma == std::string_view::npos)
            return cards;
        start = comma + 1;
    }
}

std::string RummyCard::Code() const {
    return std::to_string(number) + "_" + std::to_string(suit);
}

std::string RummyCard::Sprite() const {
    return "card_" + Code();
}

} // namespace client::rummy
