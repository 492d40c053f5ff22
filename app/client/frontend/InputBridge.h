#pragma once

#include "SceneRenderer.h"

#include <SDL.h>

namespace app {

/// Feeds SDL's pointer, wheel, key (with Shift and Ctrl) and text events into the engine's input
/// module, the window events into the application's pause and focus hooks. Escape is the back
/// key. Frame loop only.
class InputBridge {
public:
    enum class Result { Continue, Quit };

    /// `pixelsPerPoint` converts window coordinates to drawing pixels (above 1 on high-density
    /// screens).
    Result Handle(const SDL_Event& event, SceneRenderer& scene, float pixelsPerPoint = 1.0f);

private:
    // Set while a press went to an open dropdown list, so its release goes nowhere else.
    bool overlayPress_ = false;
};

} // namespace app
