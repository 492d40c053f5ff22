#include "engine/ui/Canvas.h"

#include <cmath>

namespace engine {

float Canvas::ScaleFor(float screenWidth, float screenHeight) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return scaleFactor > 0 ? scaleFactor : 1.0f;
    // Blend in log space so that doubling one side and halving the other cancels out.
    const float w = std::log2(screenWidth / referenceResolution.x);
    const float h = std::log2(screenHeight / referenceResolution.y);
    return std::exp2(w + (h - w) * matchWidthOrHeight);
}

} // namespace engine
