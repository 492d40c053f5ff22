#pragma once

#include "engine/core/Vector.h"

#include <SDL.h>

namespace engine {
class GameObject;
}

namespace app::test {

/// SDL events pushed as the window system would send them, for the app's own event loop to
/// read on its next frame. Each fails the test when SDL refuses the event.
void PushClick(engine::Vector2 point);
/// A click at the middle of a scene object.
void PushClickOn(const engine::GameObject& object);
void PushKey(SDL_Keycode key, Uint16 modifiers = KMOD_NONE);
void PushText(const char* utf8);

} // namespace app::test
