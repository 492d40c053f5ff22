// Feeds arbitrary text to the card and hand parsers. A code is read only in its one written
// form, so whatever parses must write back as the very same text; and any hand of valid cards
// (made from the input bytes) must read back as itself.
#include "cards/Card.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using server::games::Card;
using server::games::Hand;

namespace {

void Require(bool holds) {
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto card = Card::Parse(text)) {
        Require(card->valid() && card->Code() == text);
    } else {
        Require(!card.error().empty());
    }
    if (auto hand = server::games::ParseHand(text)) {
        Require(server::games::FormatHand(*hand) == text);
        for (const Card& card : *hand)
            Require(card.valid());
    } else {
        Require(!hand.error().empty());
    }
    Hand made;
    for (std::size_t i = 0; i < size; ++i)
        made.push_back({2 + data[i] % 13, 1 + data[i] / 13 % 4});
    auto again = server::games::ParseHand(server::games::FormatHand(made));
    Require(again && *again == made);
    return 0;
}
