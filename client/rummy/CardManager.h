#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace client::rummy {

// The card picture table of the Rummy screen: one entry per suit in suit-number order, each
// with its pictures from card number 2 up. Frame loop only.
class CardManager : public engine::Component {
public:
    struct Cards {
        std::string cardSuit;
        std::vector<std::string> cardsNumber;
    };

    std::vector<Cards> cardDeck;

    // The four suits of thirteen pictures the app ships ("card_<number>_<suit>").
    static std::vector<Cards> StandardDeck();
    // The picture of card `cardNumber` of suit `cardSuit` in the active table, or "" when it has
    // none.
    static std::string getPlayerCard(int cardSuit, int cardNumber);
    // The picture of a card code, or "" when the code is not a card of the table.
    static std::string PictureOf(const std::string& code);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace client::rummy
