/*
 * Holds a picture as one byte vector, with pixel (x, y) at offset (y * width + x) * 4, and does
 * the drawing arithmetic on it. Set and Blend ignore positions outside the picture, and Draw
 * relies on that for clipping. Scaled returns a new picture, while Tint changes the pixels in
 * place.
 */
#include "Pixmap.h"

#include <algorithm>
#include <cassert>
#include <cmath>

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

Pixmap Pixmap::FromRgba(int width, int height, const std::uint8_t* rgba) {
    Pixmap p(width, height);
    // Reads width * height * 4 bytes, so the caller's rows must be packed without padding.
    std::copy(rgba, rgba + p.bytes_.size(), p.bytes_.begin());
    return p;
}

Rgba Pixmap::At(int x, int y) const {
    // Unlike Set, reading outside is the caller's error, and the check is gone in builds with
    // NDEBUG.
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
    // The resulting alpha: the new colour's share plus what still shows of the old. Half coverage
    // of an opaque colour gives 0.5 over a transparent pixel and 1 over an opaque one.
    const float oa = sa + da * (1.0f - sa);
    // Both layers are transparent here, and `mix` would divide by zero.
    if (oa <= 0.0f)
        return;
    auto mix = [&](std::uint8_t s, std::uint8_t d) {
        // Adding 0.5 rounds, since the cast truncates: white at half coverage over opaque black
        // gives 128.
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
            // The source's alpha goes in as coverage with an opaque colour; passing it in both
            // places would apply it twice.
            Blend(x + sx, y + sy, {c.r, c.g, c.b, 255}, c.a / 255.0f);
        }
    }
}

Pixmap Pixmap::Scaled(int width, int height) const {
    Pixmap out(width, height);
    if (empty() || width <= 0 || height <= 0)
        return out;
    const float sx = float(width_) / width, sy = float(height_) / height;
    for (int y = 0; y < height; ++y) {
        // Each output pixel averages the source pixels under it; when the picture grows that is
        // less than one, and the nearest four are interpolated instead.
        const float y0 = y * sy, y1 = (y + 1) * sy;
        for (int x = 0; x < width; ++x) {
            const float x0 = x * sx, x1 = (x + 1) * sx;
            float r = 0, g = 0, b = 0, a = 0, weight = 0;
            auto take = [&](int px, int py, float w) {
                const std::uint8_t* p = &bytes_[(std::size_t(py) * width_ + px) * 4];
                // Colours are summed times their alpha and divided by the alpha sum at the end.
                const float pa = p[3] * w;
                r += p[0] * pa, g += p[1] * pa, b += p[2] * pa, a += pa, weight += w;
            };
            // Averaging needs both axes to shrink or stay equal; if either grows, both are
            // interpolated.
            if (sx >= 1 && sy >= 1) {
                // A partly covered source pixel counts in full: shrinking 3 pixels to 2 averages
                // pixels 0 and 1, then 1 and 2.
                for (int py = int(y0); py < std::min(height_, int(std::ceil(y1))); ++py)
                    for (int px = int(x0); px < std::min(width_, int(std::ceil(x1))); ++px)
                        take(px, py, 1);
            } else {
                // Subtracting 0.5 makes whole numbers mean pixel centres, and the clamp repeats
                // the border. At double width, output pixel 1 gives 0.25: three quarters of source
                // pixel 0 and a quarter of pixel 1.
                const float cx = std::clamp((x0 + x1) / 2 - 0.5f, 0.0f, width_ - 1.0f);
                const float cy = std::clamp((y0 + y1) / 2 - 0.5f, 0.0f, height_ - 1.0f);
                const int ix = int(cx), iy = int(cy);
                const int jx = std::min(ix + 1, width_ - 1), jy = std::min(iy + 1, height_ - 1);
                const float fx = cx - ix, fy = cy - iy;
                take(ix, iy, (1 - fx) * (1 - fy));
                take(jx, iy, fx * (1 - fy));
                take(ix, jy, (1 - fx) * fy);
                take(jx, jy, fx * fy);
            }
            // With no alpha there is no colour to divide out, and the pixel stays transparent as
            // created.
            if (a > 0)
                out.Set(x, y,
                        {std::uint8_t(r / a + 0.5f), std::uint8_t(g / a + 0.5f),
                         std::uint8_t(b / a + 0.5f), std::uint8_t(a / weight + 0.5f)});
        }
    }
    return out;
}

void Pixmap::Tint(Rgba tint) {
    // Opaque white would leave each byte as it is.
    if (tint == Rgba{255, 255, 255, 255})
        return;
    for (std::size_t i = 0; i < bytes_.size(); i += 4) {
        // The product is computed as int, so it cannot overflow a byte, and the division rounds
        // down: 200 tinted by 128 gives 100.
        bytes_[i] = std::uint8_t(bytes_[i] * tint.r / 255);
        bytes_[i + 1] = std::uint8_t(bytes_[i + 1] * tint.g / 255);
        bytes_[i + 2] = std::uint8_t(bytes_[i + 2] * tint.b / 255);
        bytes_[i + 3] = std::uint8_t(bytes_[i + 3] * tint.a / 255);
    }
}

} // namespace app
