#include "Pixmap.h"

#include <algorithm>
#include <cassert>

namespace app {

Pixmap::Pixmap(int width, int height, Rgba fill)
    : width_(width), height_(height), bytes_(std::size_t(width) * height * 4) {
    assert(width >= 0 && height >= 0 && "a picture has no negative size");
    for (std::size_t i = 0; i < bytes_.size(); i += 4) {
        bytes_[i] = fill.r;
        bytes_[i + 1] = fill.g;
        bytes_[i + 2] = fill.b;
        bytes_[i + 3] = fill.a;
    }
}

Rgba Pixmap::At(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width_ && y < height_);
    const std::uint8_t* p = &bytes_[(std::size_t(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Pixmap::Set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    std::uint8_t* p = &bytes_[(std::size_t(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Pixmap::Blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0.0f)
        return;
    std::uint8_t* p = &bytes_[(std::size_t(y) * width_ + x) * 4];
    const float sa = std::min(coverage, 1.0f) * c.a / 255.0f;
    const float da = p[3] / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    if (oa <= 0.0f)
        return;
    auto mix = [&](std::uint8_t s, std::uint8_t d) {
        return std::uint8_t((s * sa + d * da * (1.0f - sa)) / oa + 0.5f);
    };
    p[0] = mix(c.r, p[0]);
    p[1] = mix(c.g, p[1]);
    p[2] = mix(c.b, p[2]);
    p[3] = std::uint8_t(oa * 255.0f + 0.5f);
}

void Pixmap::Draw(const Pixmap& src, int x, int y, bool flip) {
    for (int sy = 0; sy < src.height(); ++sy) {
        for (int sx = 0; sx < src.width(); ++sx) {
            const Rgba c =
                flip ? src.At(src.width() - 1 - sx, src.height() - 1 - sy) : src.At(sx, sy);
            Blend(x + sx, y + sy, {c.r, c.g, c.b, 255}, c.a / 255.0f);
        }
    }
}

} // namespace app
