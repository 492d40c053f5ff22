#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace client::rummy {

// A card of the card games' shared record.
struct Card {
    int cardSuit = 0;
    int cardNum = 0;
    bool isJoker = false;
};

// A stand-alone check of a configured run of cards (jokers fill gaps); its only output is the
// debug line "impure" or "not impure".
class ImpureSequence : public engine::Component {
public:
    std::vector<Card> card_;
    std::vector<Card> SortedList;
    std::vector<Card> cardList;

    bool BtnClick();
    void Get();
};

} // namespace client::rummy
