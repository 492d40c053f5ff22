/*
 * Answers each poll from the current world's input state, using the key code as the index into its
 * arrays of flags, so a key must lie within their size.
 */
#include "engine/input/Input.h"

#include "engine/core/World.h"

namespace engine {

namespace {
std::size_t Index(KeyCode key) {
    return static_cast<std::size_t>(key);
}
} // namespace

bool Input::GetKeyDown(KeyCode key) {
    return World::current().input.downThisFrame[Index(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return World::current().input.upThisFrame[Index(key)];
}
bool Input::GetKey(KeyCode key) {
    return World::current().input.held[Index(key)];
}
Vector2 Input::mousePosition() {
    return World::current().input.pointer;
}

} // namespace engine
