#pragma once

#include "engine/ui/Layout.h"

#include <cstdint>
#include <vector>

namespace app {

/// A hash of everything that decides how a frame looks: the objects drawn, their rects, group
/// alpha and clipping, and the state of their images, labels and widgets. Two frames with the
/// same signature look the same, so the front end draws only when it changes.
struct FrameSignature {
    /// `time` is the unscaled time the caret blinks by.
    static std::uint64_t Of(const std::vector<engine::DrawItem>& items, double time);
};

} // namespace app
