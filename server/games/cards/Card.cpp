/*
 * Converts cards and hands to and from their text codes and builds unshuffled decks. ParseHand
 * cuts the text at commas and leaves each piece to Card::Parse, so one bad card refuses the whole
 * hand.
 */
#include "cards/Card.h"

#include <charconv>

namespace server::games {

namespace {

// from_chars stops at the first character that is no digit, so "14x" is caught by comparing end.
// It accepts a minus sign; valid() refuses such numbers later.
bool ParseNumber(std::string_view text, int& out) {
    if (text.empty() || (text.size() > 1 && text[0] == '0'))
        return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size();
}

} // namespace

std::string Card::Code() const {
    return std::to_string(number) + "_" + std::to_string(suit);
}

Result<Card> Card::Parse(std::string_view code) {
    auto sep = code.find('_');
    Card card;
    if (sep == std::string_view::npos || !ParseNumber(code.substr(0, sep), card.number) ||
        !ParseNumber(code.substr(sep + 1), card.suit) || !card.valid())
        return Result<Card>::Fail("invalid card code \"" + std::string(code) + "\"");
    return card;
}

std::string FormatHand(const Hand& cards) {
    std::string text;
    for (const Card& card : cards) {
        if (!text.empty())
            text += ',';
        text += card.Code();
    }
    return text;
}

Result<Hand> ParseHand(std::string_view text) {
    Hand cards;
    while (!text.empty()) {
        auto comma = text.find(',');
        auto card = Card::Parse(text.substr(0, comma));
        if (!card)
            return Result<Hand>::Fail(card.error());
        cards.push_back(*card);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
        // Without this check "14_1," would leave the loop as a valid one-card hand.
        if (text.empty())
            return Result<Hand>::Fail("hand ends with \",\"");
    }
    return cards;
}

Hand OrderedDeck(int decks) {
    Hand cards;
    cards.reserve(static_cast<size_t>(decks) * 52);
    // Suit 1 fills indexes 0 to 12 of a deck, so 2_2 sits at 13.
    for (int d = 0; d < decks; ++d)
        for (int suit = 1; suit <= 4; ++suit)
            for (int number = 2; number <= Card::kAce; ++number)
                cards.push_back({number, suit});
    return cards;
}

} // namespace server::games
