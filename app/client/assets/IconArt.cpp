/*
 * Draws white icons on a transparent 64-pixel square, chosen by name. Painter can only add ink, so
 * holes and gaps are made by Erase, which lowers the alpha of what is already there. The order
 * within an icon therefore matters: whatever is painted after an Erase stays whole. Names lists
 * what the asset library asks for, and each name there needs its own branch in Icon.
 */
#include "IconArt.h"

#include "Painter.h"

#include <array>
#include <cmath>
#include <numbers>

namespace app {

namespace {

constexpr std::array<std::string_view, 18> kNames = {
    "back", "close", "settings", "chat", "emoji",   "sound", "music", "vibrate", "user",
    "lock", "plus",  "check",    "info", "history", "ring",  "disc",  "eye",     "eye_off"};

constexpr Rgba kInk = Rgba::Hex(0xFFFFFF);
constexpr Rgba kClear = {0, 0, 0, 0};
constexpr float kPi = std::numbers::pi_v<float>;

// Cuts a shape out again by painting transparent pixels over it.
void Erase(Pixmap& p, const std::function<bool(float, float)>& inside) {
    // Visits the whole picture, so a test that is true outside the intended shape clears that part
    // too.
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            int hits = 0;
            // Tests a 4 by 4 grid of points in each pixel, which gives smooth edges. Sample 5, for
            // example, lies at (0.375, 0.375) within the pixel.
            for (int s = 0; s < 16; ++s)
                hits += inside(x + (s % 4 + 0.5f) / 4, y + (s / 4 + 0.5f) / 4) ? 1 : 0;
            if (hits == 0)
                continue;
            Rgba c = p.At(x, y);
            // Removes the covered share of the alpha: with 4 of 16 samples inside, 255 becomes
            // 191. The colour itself is kept.
            c.a = std::uint8_t(c.a * (16 - hits) / 16);
            p.Set(x, y, c);
        }
}

void DrawGear(Painter& paint, Pixmap& p) {
    paint.FillShape(
        0, 0, 64, 64,
        [](float x, float y) {
            const float dx = x - 32, dy = y - 32, d = std::hypot(dx, dy);
            const float a = std::atan2(dy, dx);
            // The cosine peaks eight times in a full turn, which makes eight teeth of radius 27
            // with gaps at 21. The threshold of 0.3 sets how wide a tooth is.
            const float tooth = std::cos(a * 8) > 0.3f ? 27.0f : 21.0f;
            return d <= tooth;
        },
        kInk);
    Erase(p, [](float x, float y) { return std::hypot(x - 32, y - 32) < 9; });
}

// An open eye: the lens where two circles overlap, outlined, with its pupil.
void DrawEye(Painter& paint, Pixmap& p) {
    // The circles have radius 30 and centres moved up and down by offset. An offset of 18 gives a
    // lens 12 high on each side of the middle and 24 wide each way; a larger offset gives a
    // smaller lens.
    auto lens = [](float x, float y, float offset) {
        return std::hypot(x - 32, y - 32 + offset) < 30 && std::hypot(x - 32, y - 32 - offset) < 30;
    };
    paint.FillShape(
        0, 0, 64, 64, [&](float x, float y) { return lens(x, y, 18); }, kInk);
    // Offset 23 leaves a half-height of 7, so clearing this inner lens turns the filled one into
    // an outline 5 pixels thick at the middle.
    Erase(p, [&](float x, float y) { return lens(x, y, 23); });
    // Comes after the Erase, which would otherwise remove it.
    paint.FillCircle(32, 32, 7, kInk);
}

} // namespace

std::span<const std::string_view> IconArt::Names() {
    return kNames;
}

Pixmap IconArt::Icon(std::string_view name) {
    Pixmap p(kSize, kSize, kClear);
    Painter paint(p);
    if (name == "back") {
        paint.Line({46, 32}, {18, 32}, 7, kInk);
        paint.Line({18, 32}, {32, 17}, 7, kInk);
        paint.Line({18, 32}, {32, 47}, 7, kInk);
    } else if (name == "close") {
        paint.Line({18, 18}, {46, 46}, 7, kInk);
        paint.Line({46, 18}, {18, 46}, 7, kInk);
    } else if (name == "settings") {
        DrawGear(paint, p);
    } else if (name == "chat") {
        paint.FillRoundedRect(8, 10, 48, 34, 10, kInk);
        // The tail starts at y = 40, inside the bubble that ends at 44, so the two join without a
        // seam.
        paint.FillPolygon({{16, 40}, {30, 40}, {14, 56}}, kInk);
    } else if (name == "emoji") {
        paint.FillCircle(32, 32, 26, kInk);
        Erase(p, [](float x, float y) {
            const bool eyes = std::hypot(x - 23, y - 26) < 4 || std::hypot(x - 41, y - 26) < 4;
            const float d = std::hypot(x - 32, y - 32);
            // The lower part of a ring around the face's centre; the features are holes through
            // which the background shows.
            const bool smile = y > 36 && d > 12 && d < 16.5f;
            return eyes || smile;
        });
    } else if (name == "sound") {
        paint.FillPolygon({{8, 24}, {20, 24}, {34, 10}, {34, 54}, {20, 40}, {8, 40}}, kInk);
        paint.FillShape(
            36, 12, 60, 52,
            [](float x, float y) {
                const float d = std::hypot(x - 32, y - 32);
                // Two arcs around (32, 32), each 4 pixels thick, limited by the angle test to 45
                // degrees above and below the horizontal.
                const bool wave = (d > 10 && d < 14) || (d > 19 && d < 23);
                return wave && std::abs(std::atan2(y - 32, x - 32)) < kPi / 4;
            },
            kInk);
    } else if (name == "music") {
        paint.FillEllipse(20, 48, 9, 7, kInk);
        paint.FillEllipse(46, 42, 9, 7, kInk);
        paint.FillRect(26, 12, 4, 36, kInk);
        paint.FillRect(52, 8, 4, 34, kInk);
        paint.FillPolygon({{26, 12}, {56, 6}, {56, 16}, {26, 22}}, kInk);
    } else if (name == "vibrate") {
        paint.FillRoundedRect(22, 8, 20, 48, 4, kInk);
        // Hollows out the body and leaves a frame that is thicker at the bottom, 8 pixels against
        // 5 at the top.
        Erase(p, [](float x, float y) { return x > 25 && x < 39 && y > 13 && y < 48; });
        // The same zigzag is drawn on both sides of the body, shifted and not mirrored.
        for (float x : {12.0f, 52.0f}) {
            paint.Line({x, 20}, {x - 4, 26}, 3, kInk);
            paint.Line({x - 4, 26}, {x, 32}, 3, kInk);
            paint.Line({x, 32}, {x - 4, 38}, 3, kInk);
            paint.Line({x - 4, 38}, {x, 44}, 3, kInk);
        }
    } else if (name == "user") {
        paint.FillCircle(32, 22, 12, kInk);
        paint.FillShape(
            8, 36, 56, 58,
            [](float x, float y) {
                // The ellipse is centred on the box's lower edge, so its upper half forms the
                // shoulders, starting at y = 36.
                const float u = (x - 32) / 24, v = (y - 58) / 22;
                return u * u + v * v <= 1.0f;
            },
            kInk);
    } else if (name == "lock") {
        paint.FillRing(32, 26, 15, 9, kInk);
        // Cuts the ring across from y = 26 to 30. The body then covers everything from 28 down,
        // including the ring's lower half, so a 2-pixel gap is left under the shackle. Painting
        // the body first would cut its top edge.
        Erase(p, [](float, float y) { return y > 26 && y < 30; });
        paint.FillRoundedRect(12, 28, 40, 30, 5, kInk);
        // The keyhole has to wait until the body is there to be cut.
        Erase(p, [](float x, float y) { return std::hypot(x - 32, y - 41) < 4.5f; });
    } else if (name == "plus") {
        paint.Line({32, 12}, {32, 52}, 8, kInk);
        paint.Line({12, 32}, {52, 32}, 8, kInk);
    } else if (name == "check") {
        paint.Line({12, 34}, {26, 48}, 8, kInk);
        paint.Line({26, 48}, {52, 18}, 8, kInk);
    } else if (name == "info") {
        paint.FillRing(32, 32, 27, 22, kInk);
        paint.FillCircle(32, 20, 4, kInk);
        paint.FillRoundedRect(28.5f, 27, 7, 20, 2, kInk);
    } else if (name == "history") {
        paint.FillRing(32, 32, 27, 22, kInk);
        paint.Line({32, 32}, {32, 16}, 5, kInk);
        paint.Line({32, 32}, {43, 38}, 5, kInk);
    } else if (name == "ring") {
        paint.FillRing(32, 32, 31, 25, kInk);
    } else if (name == "disc") {
        paint.FillCircle(32, 32, 31, kInk);
    } else if (name == "eye") {
        DrawEye(paint, p);
    } else if (name == "eye_off") {
        DrawEye(paint, p);
        // The stroke through the eye, with a clear edge so it reads over the outline.
        Erase(p, [](float x, float y) { return std::abs((x - 32) + (y - 32)) < 6.5f; });
        // The stroke follows x + y = 64, the middle of the cleared band. That band is about 9.2
        // pixels wide and the stroke 5, so roughly 2 stay clear on each side.
        paint.Line({14, 50}, {50, 14}, 5, kInk);
    } else {
        // An unknown name gives a default-constructed Pixmap, not the transparent 64-pixel square
        // made above.
        return {};
    }
    return p;
}

} // namespace app
