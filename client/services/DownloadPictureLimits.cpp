/*
 * Checks a declared picture size and returns the reason to refuse it, if there is one.
 */
#include "DownloadPictureLimits.h"

namespace client {

std::string DownloadPictureLimits::Refusal(long long width, long long height) {
    std::string sizes = std::to_string(width) + "x" + std::to_string(height);
    if (width <= 0 || height <= 0)
        return "the picture declares " + sizes + " pixels";
    // Sides are tested first, so the product cannot overflow; 16384x1024 just passes, 16384x1025
    // does not.
    if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        return "the picture is " + sizes + " pixels, more than can be shown";
    return {};
}

} // namespace client
