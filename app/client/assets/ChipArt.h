#pragma once

#include "FontFace.h"
#include "Pixmap.h"

#include <span>

namespace app {

/// Draws casino chips of the denominations the tables use and the dealer badge.
class ChipArt {
public:
    static constexpr int kSize = 96;
    static constexpr int kBadgeSize = 48;

    explicit ChipArt(const FontFace& bold) : bold_(bold) {}

    /// The chip values that have a picture.
    static std::span<const int> Values();
    Pixmap Chip(int value) const;
    Pixmap DealerBadge() const;

private:
    const FontFace& bold_;
};

} // namespace app
