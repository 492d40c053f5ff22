#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {

// Root of a UI tree. A canvas without a canvas above it covers the screen. Higher sorting
// orders draw on top and are hit first. With a reference resolution, the scale follows the
// screen as `screenMatchMode` says; otherwise scaleFactor is used as it is.
class Canvas : public Component {
public:
    enum class ScreenMatchMode {
        // Blends matching the width and the height by `matchWidthOrHeight` (0 = width,
        // 1 = height): part of the reference may fall outside a screen of another shape.
        MatchWidthOrHeight,
        // The whole reference fits on the screen; the canvas grows along the longer side.
        Expand,
        // The reference covers the screen; the canvas is cut along the longer side.
        Shrink
    };

    int sortingOrder = 0;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{0, 0};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;

    // Pixels per canvas unit on a screen of this size.
    float ScaleFor(float screenWidth, float screenHeight) const;
};

} // namespace engine
