#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {

class GameObject;

// What a pointer handler learns about the pointer. Positions are screen pixels, y down.
struct PointerEventData {
    Vector2 position{};
    Vector2 pressPosition{};
    // Movement since the previous pointer event.
    Vector2 delta{};
    // The object that received the press, the object being dragged, the object under the
    // pointer now (the raycast hit).
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerDrag;
    Ref<GameObject> hovered;
    bool dragging = false;
    int clickCount = 0;
};

} // namespace engine
