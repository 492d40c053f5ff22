/*
 * Draws each chip as concentric layers in one base colour, with the value in the middle, and the
 * dealer badge in the same way. Values is the list that callers loop over to get a picture of each
 * chip, so a new denomination needs an entry there and a colour of its own.
 */
#include "ChipArt.h"

#include "Painter.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace app {

namespace {

constexpr std::array<int, 7> kValues = {1, 5, 10, 25, 100, 500, 1000};

Rgba ChipColour(int value) {
    switch (value) {
    case 1:
        return Rgba::Hex(0x8A8F98);
    case 5:
        return Rgba::Hex(0xC62828);
    case 10:
        return Rgba::Hex(0x1E5BB8);
    case 25:
        return Rgba::Hex(0x2E7D32);
    case 100:
        return Rgba::Hex(0x222222);
    case 500:
        return Rgba::Hex(0x6A1B9A);
    // Of the listed values, 1000 is the one that lands here.
    default:
        return Rgba::Hex(0xE07B00);
    }
}

std::string ChipText(int value) {
    // Whole thousands are shortened: 1000 becomes "1K", while 500 stays "500".
    return value >= 1000 ? std::to_string(value / 1000) + "K" : std::to_string(value);
}

} // namespace

std::span<const int> ChipArt::Values() {
    return kValues;
}

Pixmap ChipArt::Chip(int value) const {
    Pixmap chip(kSize, kSize);
    Painter paint(chip);
    const float c = kSize / 2.0f, r = kSize / 2.0f - 1;
    const Rgba base = ChipColour(value), white = Rgba::Hex(0xF5F5F0);
    paint.FillCircle(c, c, r, base);
    // Edge stripes: six white blocks around the rim.
    for (int i = 0; i < 6; ++i) {
        // The stripe centres are a sixth of a turn apart, starting at the right.
        const float a0 = 2 * std::numbers::pi_v<float> * i / 6;
        paint.FillShape(
            0, 0, kSize, kSize,
            [=](float x, float y) {
                const float dx = x - c, dy = y - c, d = std::hypot(dx, dy);
                float a = std::atan2(dy, dx) - a0;
                // Brings the difference back to within half a turn either way. For the stripe at
                // 300 degrees, a point that atan2 puts at -60 gives -360, which becomes 0 and so
                // counts as the centre of the stripe.
                a = std::remainder(a, 2 * std::numbers::pi_v<float>);
                // A block covers the outer 28% of the radius and 0.22 radians, about 12.6 degrees,
                // on each side of its centre.
                return d <= r && d >= r * 0.72f && std::abs(a) < 0.22f;
            },
            white);
    }
    paint.FillRing(c, c, r * 0.66f, r * 0.62f, white);
    paint.FillCircle(c, c, r * 0.58f, base);
    const std::string text = ChipText(value);
    // Counts characters, not digits, so "1K" gets the large size and "100" the small one.
    bold_.DrawCentred(chip, c, c, text.size() > 2 ? 22.0f : 28.0f, white, text);
    return chip;
}

Pixmap ChipArt::DealerBadge() const {
    Pixmap badge(kBadgeSize, kBadgeSize);
    Painter paint(badge);
    const float c = kBadgeSize / 2.0f;
    paint.FillCircle(c, c, c - 1, Rgba::Hex(0xC9A227));
    paint.FillCircle(c, c, c - 4, Rgba::Hex(0xFFFFFF));
    bold_.DrawCentred(badge, c, c, 28, Rgba::Hex(0x1B1B1F), "D");
    return badge;
}

} // namespace app
