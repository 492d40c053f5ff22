#pragma once

namespace app {

/// A rectangle in window pixels, y downwards.
struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;

    bool Contains(float px, float py) const {
        return px >= x && py >= y && px < x + w && py < y + h;
    }
};

/// How much of an image is drawn, and how it is cut.
struct UiFill {
    enum class Method { None, Horizontal, Vertical, Radial360 };
    Method method = Method::None;
    /// 0 to 1.
    float amount = 1;
    /// Horizontal/Vertical: 0 cuts from the left/bottom, 1 from the right/top. Radial: the
    /// starting edge, 0 bottom, 1 right, 2 top, 3 left.
    int origin = 0;
    bool clockwise = true;
};

/// Where text sits in its rectangle.
enum class UiAlign { Start, Centre, End };

} // namespace app
