#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/input/KeyCode.h"

#include <bitset>

namespace engine {

class GameObject;
class InputField;

// Keyboard latches and the pointer's press and drag, owned by the engine.
struct InputState {
    static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
    std::bitset<kKeys> held;
    std::bitset<kKeys> pressedSinceFrame;
    std::bitset<kKeys> releasedSinceFrame;
    std::bitset<kKeys> downThisFrame;
    std::bitset<kKeys> upThisFrame;

    Vector2 pointer{};
    Vector2 pressPosition{};
    bool pressed = false;
    bool dragging = false;
    Ref<GameObject> pressHit;
    Ref<GameObject> hovered;
    Ref<GameObject> clickTarget;
    Ref<GameObject> downTarget;
    Ref<GameObject> dragTarget;
    Ref<InputField> focused;

    // Moves keys pressed or released since the last frame into this frame's "down" / "up".
    void Latch() {
        downThisFrame = pressedSinceFrame;
        upThisFrame = releasedSinceFrame;
        pressedSinceFrame.reset();
        releasedSinceFrame.reset();
    }
};

} // namespace engine
