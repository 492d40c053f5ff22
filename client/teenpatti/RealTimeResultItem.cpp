/*
 * Fills one result row, keeping the amounts as text and choosing their colour from the stored win
 * amount.
 */
#include "client/teenpatti/RealTimeResultItem.h"

#include "engine/ui/Label.h"

#include <cstdio>
#include <cstdlib>

namespace client {

void RealTimeResultItem::username(const std::string& name) {
    username_ = name;
    if (usernameText)
        usernameText->text = name;
}

void RealTimeResultItem::winAmount(const std::string& amount) {
    winAmount_ = amount;
    if (winAmountText) {
        winAmountText->text = amount;
        winAmountText->color = Colour();
    }
}

// Takes the colour of the win amount held now; a later `winAmount` call recolours only its own
// label.
void RealTimeResultItem::buyIn(const std::string& amount) {
    buyIn_ = amount;
    if (buyInText) {
        buyInText->text = amount;
        buyInText->color = Colour();
    }
}

std::string RealTimeResultItem::Format(double amount) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", amount);
    return text;
}

engine::Color RealTimeResultItem::Colour() const {
    // Parses the formatted text, so a win of 0.004, written "0.00", takes `lossColour`, as empty
    // text does.
    return std::strtod(winAmount_.c_str(), nullptr) > 0 ? winColour : lossColour;
}

} // namespace client
