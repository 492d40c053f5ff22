#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

// A sprite (by name), tinted, optionally drawn partly (filled) for timers and progress.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Image() = default;
    explicit Image(std::string spriteName) : sprite(std::move(spriteName)) {}

    // Sprite name; empty draws a plain rectangle of the colour.
    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // 0 to 1; clamped by the accessor.
    float fillAmount() const { return fillAmount_; }
    void fillAmount(float amount);
    // Radial fills: 0 = from the bottom, 1 = right, 2 = top, 3 = left; horizontal: 0 = left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

private:
    float fillAmount_ = 1.0f;
};

} // namespace engine
