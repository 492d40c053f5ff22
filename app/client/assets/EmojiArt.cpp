/*
 * Paints each emoji on a transparent square, with coordinates given as offsets from the centre,
 * kC. Most are built from shared pieces in a fixed order: the face disc first, then eyes or what
 * replaces them, then one of five mouths. The heart and the star use no face. A new emoji needs
 * both a case in Emoji and a higher kCount, because the library asks for numbers up to that count.
 */
#include "EmojiArt.h"

#include "Painter.h"

#include <cmath>
#include <numbers>

namespace app {

namespace {

constexpr Rgba kClear = {0, 0, 0, 0};
constexpr Rgba kFace = Rgba::Hex(0xFFCC33);
constexpr Rgba kAngryFace = Rgba::Hex(0xE8563A);
constexpr Rgba kInk = Rgba::Hex(0x3A2A10);
constexpr Rgba kRed = Rgba::Hex(0xD8283C);
constexpr Rgba kWhite = Rgba::Hex(0xFFFFFF);
constexpr Rgba kTear = Rgba::Hex(0x48A8F0);
constexpr Rgba kGold = Rgba::Hex(0xF5B800);
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kC = EmojiArt::kSize / 2.0f;

enum class Mouth { Smile, Laugh, Frown, Open, Flat };

void Face(Painter& paint, Rgba colour) {
    // The darker disc shows as a 3-pixel rim around the face, which is painted over it.
    paint.FillCircle(kC, kC, 44, Rgba::Hex(0xB07A10));
    paint.FillCircle(kC, kC, 41, colour);
}

void Eyes(Painter& paint) {
    paint.FillEllipse(kC - 15, kC - 10, 5, 7, kInk);
    paint.FillEllipse(kC + 15, kC - 10, 5, 7, kInk);
}

void DrawMouth(Painter& paint, Mouth mouth) {
    switch (mouth) {
    case Mouth::Smile:
        paint.FillShape(
            kC - 24, kC, kC + 24, kC + 26,
            [](float x, float y) {
                // Keeps the lower part of a 5-pixel ring centred just below the middle of the
                // face. The y limit cuts the ring into an arc, and the lowest point is at kC + 24,
                // inside the box.
                const float d = std::hypot(x - kC, y - (kC + 2));
                return y > kC + 8 && d > 17 && d < 22;
            },
            kInk);
        break;
    case Mouth::Laugh:
        // A half disc: the circle's centre lies on the cut at kC + 8, so the mouth has a straight
        // upper edge and is 21 deep.
        paint.FillShape(
            kC - 24, kC + 6, kC + 24, kC + 30,
            [](float x, float y) { return y > kC + 8 && std::hypot(x - kC, y - (kC + 8)) < 21; },
            kInk);
        // The tongue is the top of a circle centred further down, starting at kC + 22. It has to
        // come after the dark mouth to be seen.
        paint.FillShape(
            kC - 16, kC + 18, kC + 16, kC + 30,
            [](float x, float y) { return y > kC + 20 && std::hypot(x - kC, y - (kC + 34)) < 12; },
            kRed);
        break;
    case Mouth::Frown:
        paint.FillShape(
            kC - 24, kC + 10, kC + 24, kC + 34,
            [](float x, float y) {
                // The smile turned over: the ring's centre is below the mouth and only its top is
                // kept, an arch from kC + 17 down to kC + 28.
                const float d = std::hypot(x - kC, y - (kC + 36));
                return y < kC + 28 && d > 14 && d < 19;
            },
            kInk);
        break;
    case Mouth::Open:
        paint.FillEllipse(kC, kC + 20, 9, 12, kInk);
        break;
    case Mouth::Flat:
        paint.Line({kC - 14, kC + 20}, {kC + 14, kC + 20}, 5, kInk);
        break;
    }
}

void Heart(Painter& paint, float cx, float cy, float size) {
    paint.FillSuit(Suit::Hearts, cx, cy, size, kRed);
}

void Star(Painter& paint) {
    std::vector<Point> points;
    for (int k = 0; k < 10; ++k) {
        // Ten corners, 36 degrees apart, alternate between the outer and inner radius. The start
        // of -90 degrees points up because y grows downwards, so the first corner is at (48, 8).
        const float angle = -kPi / 2 + kPi * static_cast<float>(k) / 5;
        const float radius = k % 2 == 0 ? 44.0f : 18.0f;
        // The centre sits 4 pixels low because the two bottom tips reach only about 35.6 below it
        // while the top one reaches 44. The star then spans roughly y = 8 to 87.6, nearly even
        // margins in 96.
        points.push_back({kC + radius * std::cos(angle), kC + 4 + radius * std::sin(angle)});
    }
    paint.FillPolygon(points, kGold);
}

} // namespace

Pixmap EmojiArt::Emoji(int number) {
    Pixmap p(kSize, kSize, kClear);
    Painter paint(p);
    switch (number) {
    case 1: // smile
        Face(paint, kFace);
        Eyes(paint);
        DrawMouth(paint, Mouth::Smile);
        break;
    case 2: // laugh
        Face(paint, kFace);
        // Each squeezed eye is two strokes that meet at the end nearer the nose, 10 pixels from
        // the centre line.
        paint.Line({kC - 21, kC - 14}, {kC - 10, kC - 8}, 5, kInk);
        paint.Line({kC - 21, kC - 2}, {kC - 10, kC - 8}, 5, kInk);
        paint.Line({kC + 21, kC - 14}, {kC + 10, kC - 8}, 5, kInk);
        paint.Line({kC + 21, kC - 2}, {kC + 10, kC - 8}, 5, kInk);
        DrawMouth(paint, Mouth::Laugh);
        break;
    case 3: // wink
        Face(paint, kFace);
        paint.FillEllipse(kC - 15, kC - 10, 5, 7, kInk);
        // A flat stroke takes the place of the right eye, so Eyes, which draws both, cannot be
        // used here.
        paint.Line({kC + 8, kC - 9}, {kC + 22, kC - 9}, 5, kInk);
        DrawMouth(paint, Mouth::Smile);
        break;
    case 4: // in love
        Face(paint, kFace);
        Heart(paint, kC - 15, kC - 10, 18);
        Heart(paint, kC + 15, kC - 10, 18);
        DrawMouth(paint, Mouth::Smile);
        break;
    case 5: // sad
        Face(paint, kFace);
        Eyes(paint);
        DrawMouth(paint, Mouth::Frown);
        break;
    case 6: // angry
        Face(paint, kAngryFace);
        // The brows slope down towards the nose, from kC - 22 to kC - 14; together with the redder
        // face they set this apart from the sad one, which has the same eyes and mouth.
        paint.Line({kC - 24, kC - 22}, {kC - 8, kC - 14}, 5, kInk);
        paint.Line({kC + 24, kC - 22}, {kC + 8, kC - 14}, 5, kInk);
        Eyes(paint);
        DrawMouth(paint, Mouth::Frown);
        break;
    case 7: // surprised
        Face(paint, kFace);
        paint.FillCircle(kC - 15, kC - 10, 7, kWhite);
        paint.FillCircle(kC + 15, kC - 10, 7, kWhite);
        // The pupils have half the radius of the whites and must follow them, or they would be
        // covered.
        paint.FillCircle(kC - 15, kC - 10, 3.5f, kInk);
        paint.FillCircle(kC + 15, kC - 10, 3.5f, kInk);
        DrawMouth(paint, Mouth::Open);
        break;
    case 8: // cool
        Face(paint, kFace);
        paint.FillRoundedRect(kC - 30, kC - 18, 26, 16, 5, kInk);
        paint.FillRoundedRect(kC + 4, kC - 18, 26, 16, 5, kInk);
        // The lenses end at kC - 4 and start again at kC + 4; this bridge runs 2 pixels into each,
        // so no gap shows.
        paint.Line({kC - 6, kC - 14}, {kC + 6, kC - 14}, 4, kInk);
        DrawMouth(paint, Mouth::Smile);
        break;
    case 9: // crying
        Face(paint, kFace);
        Eyes(paint);
        // The tear's top, at kC - 3, meets the lower edge of the eye.
        paint.FillEllipse(kC - 17, kC + 6, 5, 9, kTear);
        DrawMouth(paint, Mouth::Frown);
        break;
    case 10: // unimpressed
        Face(paint, kFace);
        paint.Line({kC - 22, kC - 10}, {kC - 8, kC - 10}, 5, kInk);
        paint.Line({kC + 8, kC - 10}, {kC + 22, kC - 10}, 5, kInk);
        DrawMouth(paint, Mouth::Flat);
        break;
    case 11: // heart
        // Nearly fills the 96-pixel picture, unlike the size 18 used for eyes.
        Heart(paint, kC, kC, 80);
        break;
    case 12: // star
        Star(paint);
        break;
    default:
        break;
    }
    return p;
}

} // namespace app
