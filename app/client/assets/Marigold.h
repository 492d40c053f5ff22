#pragma once

#include "Pixmap.h"

namespace app {

/// The app's emblem, a marigold flower seen from above.
struct Marigold {
    static void Draw(Pixmap& target, float cx, float cy, float radius);
};

} // namespace app
