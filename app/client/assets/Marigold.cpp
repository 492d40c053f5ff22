/*
 * Paints a flower as three rings of overlapping discs, outermost first, so that each later ring
 * and the centre disc cover what lies beneath. The outer petals end exactly at `radius`, as 0.70 +
 * 0.30 = 1.
 */
#include "Marigold.h"

#include "Painter.h"

#include <cmath>
#include <numbers>

namespace app {

void Marigold::Draw(Pixmap& target, float cx, float cy, float radius) {
    Painter paint(target);
    const struct {
        int petals;
        float distance, size;
        Rgba colour;
    } rings[] = {
        {14, 0.70f, 0.30f, Rgba::Hex(0xD9520B)},
        {12, 0.50f, 0.27f, Rgba::Hex(0xF07F13)},
        {10, 0.30f, 0.24f, Rgba::Hex(0xFBA92B)},
    };
    for (int r = 0; r < 3; ++r) {
        const auto& ring = rings[r];
        for (int i = 0; i < ring.petals; ++i) {
            // Ring 1 is turned by half its petal spacing, 0.5 / 12 of a circle or 15°.
            const float a = 2 * std::numbers::pi_v<float> * (i + r * 0.5f) / ring.petals;
            paint.FillCircle(cx + std::cos(a) * ring.distance * radius,
                             cy + std::sin(a) * ring.distance * radius, ring.size * radius,
                             ring.colour);
        }
    }
    paint.FillCircle(cx, cy, 0.18f * radius, Rgba::Hex(0x8A3B06));
}

} // namespace app
