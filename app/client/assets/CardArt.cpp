/*
 * Composes card pictures from filled shapes and text. Face lays down the blank card and its corner
 * indices, then picks one of three middles by number: pips up to 10, a single large suit for the
 * ace, or a framed letter for the court cards. Back builds its pattern separately on the same
 * blank. A card object keeps references to its two fonts, so they must outlive it.
 */
#include "CardArt.h"

#include "Marigold.h"

#include <array>
#include <cassert>
#include <utility>
#include <vector>

namespace app {

namespace {

constexpr Rgba kPaper = Rgba::Hex(0xFFFDF7);
constexpr Rgba kEdge = Rgba::Hex(0xB8B2A6);

// Pip places of the number cards, as fractions of the pip area (column, row).
const std::vector<std::pair<float, float>>& PipLayout(int number) {
    // Indexed by the card number itself, which is why places 0 and 1 are there but empty. The
    // index is not range-checked, so callers must stay at 10 or below, as Face does.
    static const std::array<std::vector<std::pair<float, float>>, 11> layouts = {{
        {},
        {},
        {{0.5f, 0.0f}, {0.5f, 1.0f}},
        {{0.5f, 0.0f}, {0.5f, 0.5f}, {0.5f, 1.0f}},
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0.5f, 0.5f}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0, 0.5f}, {1, 0.5f}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0.5f, 0.25f}, {0, 0.5f}, {1, 0.5f}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0.5f, 0.25f}, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.75f}, {0, 1}, {1, 1}},
        {{0, 0},
         {1, 0},
         {0, 1 / 3.0f},
         {1, 1 / 3.0f},
         {0.5f, 0.5f},
         {0, 2 / 3.0f},
         {1, 2 / 3.0f},
         {0, 1},
         {1, 1}},
        {{0, 0},
         {1, 0},
         {0.5f, 1 / 6.0f},
         {0, 1 / 3.0f},
         {1, 1 / 3.0f},
         {0, 2 / 3.0f},
         {1, 2 / 3.0f},
         {0.5f, 5 / 6.0f},
         {0, 1},
         {1, 1}},
    }};
    return layouts[number];
}

} // namespace

std::string CardArt::RankText(int number) {
    // Every face passes through here by way of DrawIndex, so this assertion covers Face's argument
    // as well.
    assert(number >= 2 && number <= 14 && "card numbers run from 2 to 14");
    switch (number) {
    case 11:
        return "J";
    case 12:
        return "Q";
    case 13:
        return "K";
    case 14:
        return "A";
    default:
        return std::to_string(number);
    }
}

Rgba CardArt::SuitColour(Suit suit) {
    return suit == Suit::Hearts || suit == Suit::Diamonds ? Rgba::Hex(0xC8102E)
                                                          : Rgba::Hex(0x1B1B1F);
}

Pixmap CardArt::Face(int number, Suit suit) const {
    Pixmap card(kWidth, kHeight);
    Painter paint(card);
    paint.FillRoundedRect(0, 0, kWidth, kHeight, 12, kEdge);
    // The paper is inset 1.5 pixels on each side, which leaves the edge colour as a thin outline.
    // Its radius shrinks by the same 1.5, from 12 to 10.5, so the outline keeps its width around
    // the corners.
    paint.FillRoundedRect(1.5f, 1.5f, kWidth - 3, kHeight - 3, 10.5f, kPaper);
    DrawIndex(card, number, suit);
    if (number <= 10)
        DrawPips(card, number, suit);
    else if (number == 14)
        paint.FillSuit(suit, kWidth / 2.0f, kHeight / 2.0f, 78, SuitColour(suit));
    else
        DrawCourt(card, number, suit);
    return card;
}

void CardArt::DrawIndex(Pixmap& card, int number, Suit suit) const {
    // One corner is drawn on its own picture, then placed top-left and, turned, bottom-right.
    Pixmap corner(30, 58);
    Painter paint(corner);
    const Rgba ink = SuitColour(suit);
    const std::string rank = RankText(number);
    // "10" is the only rank with two characters; the smaller size helps it fit the 30-pixel
    // corner.
    const float size = rank.size() > 1 ? 25.0f : 29.0f;
    bold_.DrawCentred(corner, 15, 14, size, ink, rank);
    paint.FillSuit(suit, 15, 43, 20, ink);
    card.Draw(corner, 4, 6);
    // Uses the same margins of 4 and 6 as the first corner, which puts this one at (116, 146), so
    // the indices match when the card is turned round.
    card.Draw(corner, kWidth - 4 - corner.width(), kHeight - 6 - corner.height(), true);
}

void CardArt::DrawPips(Pixmap& card, int number, Suit suit) const {
    Painter paint(card);
    // The centres of the outermost pips. A place of (0.5, 0.25), as on the seven, lands at x = 47
    // + 0.5 * 56 = 75 and y = 36 + 0.25 * 138 = 70.5.
    const float left = 47, right = kWidth - 47, top = 36, bottom = kHeight - 36;
    const float pip = number <= 3 ? 36.0f : 30.0f;
    for (auto [col, row] : PipLayout(number)) {
        const float x = left + col * (right - left), y = top + row * (bottom - top);
        // The last argument is true just for rows below the middle; a row of exactly 0.5 counts
        // with the upper half.
        paint.FillSuit(suit, x, y, pip, SuitColour(suit), row > 0.5f);
    }
}

void CardArt::DrawCourt(Pixmap& card, int number, Suit suit) const {
    Painter paint(card);
    const Rgba ink = SuitColour(suit);
    const float x = 34, y = 30, w = kWidth - 68, h = kHeight - 60;
    // Three nested rectangles make the frame: 3 pixels of ink, then 5 of the darker cream, then
    // the pale panel. Each covers the middle of the last, so their order matters.
    paint.FillRoundedRect(x, y, w, h, 6, ink);
    paint.FillRoundedRect(x + 3, y + 3, w - 6, h - 6, 4, Rgba::Hex(0xF6E7C1));
    paint.FillRoundedRect(x + 8, y + 8, w - 16, h - 16, 3, Rgba::Hex(0xFFF8E6));
    const std::string letter = RankText(number);
    bold_.DrawCentred(card, kWidth / 2.0f, kHeight / 2.0f - 14, 62, ink, letter);
    paint.FillSuit(suit, kWidth / 2.0f, kHeight / 2.0f + 38, 30, ink);
    regular_.DrawCentred(card, kWidth / 2.0f, y + 20, 11, ink,
                         number == 11   ? "JACK"
                         : number == 12 ? "QUEEN"
                                        : "KING");
}

Pixmap CardArt::Back() const {
    Pixmap card(kWidth, kHeight);
    Painter paint(card);
    const Rgba deep = Rgba::Hex(0x7A1E2C), light = Rgba::Hex(0x9C2F3F);
    paint.FillRoundedRect(0, 0, kWidth, kHeight, 12, kEdge);
    paint.FillRoundedRect(1.5f, 1.5f, kWidth - 3, kHeight - 3, 10.5f, kPaper);
    paint.FillRoundedRect(8, 8, kWidth - 16, kHeight - 16, 7, deep);
    // A lattice of small diamonds, then the marigold in a clear oval.
    for (int row = 0; row * 12 < kHeight; ++row)
        for (int col = 0; col * 12 < kWidth; ++col) {
            // Odd rows shift by 6, half the 12-pixel step, so their diamonds sit between those of
            // the rows above and below.
            const float cx = 14 + col * 12 + (row % 2) * 6, cy = 14 + row * 12;
            // The loops overrun the panel on purpose of simple bounds; centres nearer than 14
            // pixels to the right or bottom edge are dropped here.
            if (cx < 14 || cx > kWidth - 14 || cy > kHeight - 14)
                continue;
            paint.FillSuit(Suit::Diamonds, cx, cy, 9, light);
        }
    // The pale oval hides the lattice behind the flower, and the dark one, 4 pixels smaller all
    // round, turns it into a rim.
    paint.FillEllipse(kWidth / 2.0f, kHeight / 2.0f, 44, 52, Rgba::Hex(0xF3D9A4));
    paint.FillEllipse(kWidth / 2.0f, kHeight / 2.0f, 40, 48, deep);
    Marigold::Draw(card, kWidth / 2.0f, kHeight / 2.0f, 34);
    return card;
}

} // namespace app
