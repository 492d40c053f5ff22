#pragma once

#include <cstdint>
#include <vector>

namespace app {

/// A straight-alpha RGBA colour, 8 bits a channel.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    static constexpr Rgba Hex(std::uint32_t rgb, std::uint8_t alpha = 255) {
        return {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), alpha};
    }
    bool operator==(const Rgba&) const = default;
};

/// An RGBA picture in memory, rows top to bottom, bytes R, G, B, A (SDL's RGBA32 layout).
class Pixmap {
public:
    Pixmap() = default;
    Pixmap(int width, int height, Rgba fill = {0, 0, 0, 0});
    /// A copy of `width` x `height` straight RGBA bytes.
    static Pixmap FromRgba(int width, int height, const std::uint8_t* rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    const std::uint8_t* data() const { return bytes_.data(); }
    std::uint8_t* data() { return bytes_.data(); }
    int pitch() const { return width_ * 4; }

    Rgba At(int x, int y) const;
    void Set(int x, int y, Rgba c);
    /// Draws `c` over the pixel with `coverage` in [0, 1] (source-over, straight alpha).
    void Blend(int x, int y, Rgba c, float coverage);
    /// Draws `src` over this picture with its top-left corner at (x, y); `flip` turns it by 180°.
    void Draw(const Pixmap& src, int x, int y, bool flip = false);
    /// The picture resampled to `width` x `height`: averaged where it shrinks, interpolated
    /// where it grows, with alpha weighting so transparent pixels do not darken the edges.
    Pixmap Scaled(int width, int height) const;
    /// Multiplies every pixel by `tint` (colour and alpha), as a tinted image is drawn.
    void Tint(Rgba tint);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> bytes_;
};

} // namespace app
