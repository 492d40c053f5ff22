#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Canvas::ScaleFor(float screenWidth, float screenHeight) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return scaleFactor > 0 ? scaleFactor : 1.0f;
    const float byWidth = screenWidth / referenceResolution.x;
    const float byHeight = screenHeight / referenceResolution.y;
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
        return std::min(byWidth, byHeight);
    case ScreenMatchMode::Shrink:
        return std::max(byWidth, byHeight);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    // Blend in log space so that doubling one side and halving the other cancels out.
    const float w = std::log2(byWidth), h = std::log2(byHeight);
    return std::exp2(w + (h - w) * matchWidthOrHeight);
}

} // namespace engine
