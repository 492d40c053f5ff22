#pragma once

#include "FontFace.h"
#include "Painter.h"
#include "Pixmap.h"

#include <string>

namespace app {

/// Draws playing cards: faces for card numbers 2 to 14 (11 J, 12 Q, 13 K, 14 A) of the four
/// suits, and the back.
class CardArt {
public:
    static constexpr int kWidth = 150;
    static constexpr int kHeight = 210;

    CardArt(const FontFace& bold, const FontFace& regular) : bold_(bold), regular_(regular) {}

    Pixmap Face(int number, Suit suit) const;
    Pixmap Back() const;

    /// The index letters of a card number: "2".."10", "J", "Q", "K", "A".
    static std::string RankText(int number);
    static Rgba SuitColour(Suit suit);

private:
    void DrawIndex(Pixmap& card, int number, Suit suit) const;
    void DrawPips(Pixmap& card, int number, Suit suit) const;
    void DrawCourt(Pixmap& card, int number, Suit suit) const;

    const FontFace& bold_;
    const FontFace& regular_;
};

} // namespace app
