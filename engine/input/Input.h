#pragma once

#include "engine/core/Vector.h"
#include "engine/input/KeyCode.h"

namespace engine {

// Keyboard state as code polls it each frame. A key pressed between frames reads "down" for
// exactly the next frame. Frame loop only.
class Input {
public:
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetKey(KeyCode key);
    // Last pointer position in screen pixels, y down.
    static Vector2 mousePosition();
};

} // namespace engine
