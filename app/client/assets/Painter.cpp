/*
 * Turns shapes into a coverage per pixel and blends the colour into the target Pixmap, which must
 * outlive the Painter. Rectangles, circles, rings and lines go through FillDistance, which reads
 * coverage from a signed distance; ellipses, polygons and suits go through FillShape, which counts
 * samples of a yes/no test. Both clip their box to the target, so shapes may lie partly or wholly
 * outside it.
 */
#include "Painter.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// Even-odd rule: each edge crossed to the right of the point flips the answer. `j` starts at the
// last vertex, so the outline closes itself, and the first test skips horizontal edges, which
// would divide by zero.
bool InsidePolygon(const std::vector<Point>& p, float x, float y) {
    bool in = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        if ((p[i].y > y) != (p[j].y > y) &&
            x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            in = !in;
    }
    return in;
}

float DistanceToSegment(Point a, Point b, float x, float y) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    // `t` is the nearest point's place along the segment; clamping it to the ends is what gives
    // Line its round caps. A segment of no length uses `a`, so Line then draws a dot.
    const float t = len2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0f, 1.0f) : 0;
    return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

// Suit outlines in a unit box: x in [-0.5, 0.5], y in [-0.5, 0.5], y downwards.
bool InHeart(float x, float y) {
    // The classic heart curve (x² + y² − 1)³ − x²y³ ≤ 0, scaled to the box and turned upright.
    const float u = x * 2.6f, v = -(y * 2.45f - 0.15f);
    // On the axis x = 0 this holds for v from -1 to 1, so the heart reaches from y = -0.35 to y =
    // 0.47.
    const float a = u * u + v * v - 1.0f;
    return a * a * a - u * u * v * v * v <= 0.0f;
}

bool InSpade(float x, float y) {
    // The blade is the heart turned upside down, moved up by 0.12 and made 1.15 times shorter.
    const bool blade = InHeart(x, -(y + 0.12f) * 1.15f);
    // The tighter limit ends at y = 0.35, where the half-width jumps from 0.12 to 0.175 and forms
    // a foot.
    const bool stem = y > 0.05f && y < 0.5f && std::abs(x) < 0.04f + (y - 0.05f) * 0.45f &&
                      (y > 0.35f || std::abs(x) < 0.06f + (y - 0.05f) * 0.2f);
    return blade || stem;
}

bool InClub(float x, float y) {
    auto in = [&](float cx, float cy, float r) {
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
    // The small fourth disc fills the gap between the leaves: the point (0, 0) is 0.24 from the
    // upper leaf's centre and 0.26 from the lower ones, beyond their radius of 0.22.
    const bool leaves = in(0, -0.24f, 0.22f) || in(-0.25f, 0.08f, 0.22f) ||
                        in(0.25f, 0.08f, 0.22f) || in(0, 0.0f, 0.12f);
    const bool stem = y > 0.0f && y < 0.5f && std::abs(x) < 0.04f + y * y * 0.9f &&
                      (y > 0.38f || std::abs(x) < 0.06f + y * 0.1f);
    return leaves || stem;
}

bool InDiamond(float x, float y) {
    // The corners lie at x = ±0.4 and y = ±0.5, so the diamond is narrower than it is tall.
    return std::abs(x) / 0.4f + std::abs(y) / 0.5f <= 1.0f;
}

} // namespace

void Painter::FillShape(float x0, float y0, float x1, float y1,
                        const std::function<bool(float, float)>& inside, Rgba c) {
    // The box is rounded outwards to whole pixels, then clipped; a box wholly off the target
    // leaves the loops nothing to do.
    const int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
    const int ix1 = std::min(target_.width(), int(std::ceil(x1)));
    const int iy1 = std::min(target_.height(), int(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x < ix1; ++x) {
            // Pixels whose corners and centre agree are taken as wholly in or out; only edge
            // pixels pay for the full 16 samples.
            const bool centre = inside(x + 0.5f, y + 0.5f);
            if (inside(x + 0.01f, y + 0.01f) == centre && inside(x + 0.99f, y + 0.01f) == centre &&
                inside(x + 0.01f, y + 0.99f) == centre && inside(x + 0.99f, y + 0.99f) == centre) {
                if (centre)
                    target_.Blend(x, y, c, 1.0f);
                continue;
            }
            int hits = 0;
            // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel on each axis; 8 hits of 16 blend
            // at half coverage.
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4) ? 1 : 0;
            target_.Blend(x, y, c, hits / 16.0f);
        }
    }
}

void Painter::FillDistance(float x0, float y0, float x1, float y1,
                           const std::function<float(float, float)>& distance, Rgba c) {
    // One pixel of margin on each side, because the soft edge reaches half a pixel beyond the
    // shape.
    const int ix0 = std::max(0, int(std::floor(x0)) - 1),
              iy0 = std::max(0, int(std::floor(y0)) - 1);
    const int ix1 = std::min(target_.width(), int(std::ceil(x1)) + 1);
    const int iy1 = std::min(target_.height(), int(std::ceil(y1)) + 1);
    // A distance of 0 at the pixel's centre gives half coverage, -0.5 or less full and 0.5 or more
    // none. The function must therefore measure in pixels, or the edge turns blurred or jagged.
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x)
            target_.Blend(x, y, c, std::clamp(0.5f - distance(x + 0.5f, y + 0.5f), 0.0f, 1.0f));
}

void Painter::FillRect(float x, float y, float w, float h, Rgba c) {
    FillRoundedRect(x, y, w, h, 0, c);
}

void Painter::FillRoundedRect(float x, float y, float w, float h, float radius, Rgba c) {
    // Capped at half the shorter side: a 100 x 40 box with radius 30 gets 20 and becomes a pill.
    radius = std::min({radius, w / 2, h / 2});
    const float cx = x + w / 2, cy = y + h / 2;
    FillDistance(
        x, y, x + w, y + h,
        [=](float px, float py) {
            // Symmetry folds the point into one quarter; `qx` and `qy` are measured from the box
            // shrunk by `radius`, whose corners are the centres of the rounding arcs.
            const float qx = std::abs(px - cx) - (w / 2 - radius);
            const float qy = std::abs(py - cy) - (h / 2 - radius);
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            // The middle term counts only inside the shrunk box. At the centre of a 40 x 40 box
            // with radius 10 the sum is 0 - 10 - 10 = -20, the true depth.
            return outside + std::min(std::max(qx, qy), 0.0f) - radius;
        },
        c);
}

void Painter::StrokeRoundedRect(float x, float y, float w, float h, float radius, float thickness,
                                Rgba c) {
    radius = std::min({radius, w / 2, h / 2});
    const float cx = x + w / 2, cy = y + h / 2;
    FillDistance(
        x, y, x + w, y + h,
        [=](float px, float py) {
            const float qx = std::abs(px - cx) - (w / 2 - radius);
            const float qy = std::abs(py - cy) - (h / 2 - radius);
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            const float d = outside + std::min(std::max(qx, qy), 0.0f) - radius;
            // Negative only for `d` between -thickness and 0, which keeps the band inside the
            // edge: with thickness 2, `d` = -1 gives -1, while 0 and -2 both give 0.
            return std::abs(d + thickness / 2) - thickness / 2;
        },
        c);
}

void Painter::FillCircle(float cx, float cy, float r, Rgba c) {
    FillDistance(
        cx - r, cy - r, cx + r, cy + r,
        [=](float px, float py) { return std::hypot(px - cx, py - cy) - r; }, c);
}

void Painter::FillRing(float cx, float cy, float outer, float inner, Rgba c) {
    FillDistance(
        cx - outer, cy - outer, cx + outer, cy + outer,
        [=](float px, float py) {
            const float d = std::hypot(px - cx, py - cy);
            // The larger value wins, so a point must be within both edges: for radii 10 and 6, a
            // point 8 from the centre gives -2.
            return std::max(d - outer, inner - d);
        },
        c);
}

void Painter::FillEllipse(float cx, float cy, float rx, float ry, Rgba c) {
    FillShape(
        cx - rx, cy - ry, cx + rx, cy + ry,
        [=](float px, float py) {
            // Scaled to a unit circle, lengths are no longer pixels, so this needs FillShape
            // rather than FillDistance.
            const float u = (px - cx) / rx, v = (py - cy) / ry;
            return u * u + v * v <= 1.0f;
        },
        c);
}

void Painter::FillPolygon(const std::vector<Point>& points, Rgba c) {
    // Also keeps `points[0]` below from reading an empty list.
    if (points.size() < 3)
        return;
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    FillShape(
        x0, y0, x1, y1, [&](float x, float y) { return InsidePolygon(points, x, y); }, c);
}

void Painter::Line(Point a, Point b, float width, Rgba c) {
    // The box grows by half the width on every side to hold the round ends.
    const float r = width / 2;
    FillDistance(
        std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r,
        std::max(a.y, b.y) + r, [=](float x, float y) { return DistanceToSegment(a, b, x, y) - r; },
        c);
}

void Painter::FillSuit(Suit suit, float cx, float cy, float size, Rgba c, bool upsideDown) {
    bool (*inside)(float, float) = InHeart;
    switch (suit) {
    case Suit::Spades:
        inside = InSpade;
        break;
    case Suit::Hearts:
        inside = InHeart;
        break;
    case Suit::Clubs:
        inside = InClub;
        break;
    case Suit::Diamonds:
        inside = InDiamond;
        break;
    }
    const float half = size / 2;
    FillShape(
        cx - half, cy - half, cx + half, cy + half,
        [=](float x, float y) {
            // Maps the pixel box to the unit box of the suit tests; negating both axes is a half
            // turn, not a mirror image.
            float u = (x - cx) / size, v = (y - cy) / size;
            if (upsideDown)
                u = -u, v = -v;
            return inside(u, v);
        },
        c);
}

} // namespace app
