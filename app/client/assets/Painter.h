#pragma once

#include "Pixmap.h"

#include <functional>
#include <vector>

namespace app {

struct Point {
    float x = 0, y = 0;
};

/// The four suits, in the order of the deck's suit list (suit number 1 is `Spades`).
enum class Suit { Spades = 1, Hearts = 2, Clubs = 3, Diamonds = 4 };

/// Anti-aliased filled shapes on a Pixmap. Coordinates are in pixels, y downwards; a pixel's
/// centre is at (x + 0.5, y + 0.5).
class Painter {
public:
    explicit Painter(Pixmap& target) : target_(target) {}

    void FillRect(float x, float y, float w, float h, Rgba c);
    void FillRoundedRect(float x, float y, float w, float h, float radius, Rgba c);
    /// The outline of a rounded rectangle, `thickness` wide inside its edge.
    void StrokeRoundedRect(float x, float y, float w, float h, float radius, float thickness,
                           Rgba c);
    void FillCircle(float cx, float cy, float r, Rgba c);
    void FillRing(float cx, float cy, float outer, float inner, Rgba c);
    void FillEllipse(float cx, float cy, float rx, float ry, Rgba c);
    void FillPolygon(const std::vector<Point>& points, Rgba c);
    /// A thick straight line with round ends.
    void Line(Point a, Point b, float width, Rgba c);
    /// A suit symbol centred at (cx, cy), `size` pixels tall; `upsideDown` turns it by 180°.
    void FillSuit(Suit suit, float cx, float cy, float size, Rgba c, bool upsideDown = false);

    /// Fills where `inside(x, y)` holds, sampling each pixel of the box 4x4 times.
    void FillShape(float x0, float y0, float x1, float y1,
                   const std::function<bool(float, float)>& inside, Rgba c);

private:
    /// Fills by signed distance (negative inside), which gives exact edges for round shapes.
    void FillDistance(float x0, float y0, float x1, float y1,
                      const std::function<float(float, float)>& distance, Rgba c);

    Pixmap& target_;
};

} // namespace app
