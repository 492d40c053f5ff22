/*
 * A plain RGBA value type, opaque white by default, with per-component blending and exact
 * comparison.
 */
#pragma once

namespace engine {

// RGBA colour with components from 0 to 1.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // t is not clamped: from 0 to 1, t = 1.5 gives 1.5.
    static Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace engine
