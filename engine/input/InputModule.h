#pragma once

#include "engine/core/Vector.h"
#include "engine/input/KeyCode.h"

#include <string>
#include <string_view>

namespace engine {

class GameObject;
class InputField;

// The one entry for input: front ends and tests feed pointer, key and text events here.
// Pointer events are hit-tested (see Raycast) and delivered at once to the handler interfaces
// of EventHandlers.h; a scene load requested by a handler happens when the call returns.
// Keys are latched for Input's polling on the next frame; the focused field edits with them
// (InputField::HandleKey), Tab moves through its Form and Return submits it. An open pop-up
// (ModalLayer) takes all input: what lies below it is neither hit nor typed into, and keeps
// its focus for when the pop-up closes. Screen pixels, y down.
class InputModule {
public:
    // Pointer moves less than this between press and release: a click, not a drag.
    static constexpr float kDragThreshold = 10.0f;

    static void PointerDown(Vector2 position);
    static void PointerMove(Vector2 position);
    static void PointerUp(Vector2 position);
    // Down and up at one point.
    static void Click(Vector2 position);
    static void Scroll(Vector2 position, Vector2 delta);

    static void KeyDown(KeyCode key, KeyModifiers modifiers = {});
    static void KeyUp(KeyCode key);
    // Typed text for the focused input field (UTF-8).
    static void TextInput(std::string_view utf8);

    // The topmost object under the point that takes pointer events: active, inside its rect
    // and its clipping ScrollRects, with a raycast-target Graphic or a pointer handler, not
    // under a CanvasGroup that blocks raycasts, not below an open pop-up; the higher canvas
    // sorting order wins, then the later object in hierarchy order. nullptr when nothing is hit.
    static GameObject* Raycast(Vector2 position);

    // Test and driver helpers that skip geometry and pop-ups: a click delivered to the object
    // itself (down, up, click to its handlers), if it is active in the hierarchy. Returns whether a
    // click handler received it.
    static bool ClickObject(GameObject* object);
    // Press on `from`, drags in `steps` moves to `to`'s rect centre, drop on `to` (its drop
    // handler or its parents'), end-drag; no geometry decides the objects. Returns whether a
    // drag began.
    static bool DragObject(GameObject* from, GameObject* to, int steps = 4);
    // Focuses the field, types the text, and with `submit` presses Return (end edit).
    static void TypeInto(InputField* field, std::string_view utf8, bool submit = true);

    // The object the pointer pressed (the hit) while a press lasts, for drawing a pressed look.
    static GameObject* pressedObject();
    // The object under the pointer at its last move, if any.
    static GameObject* hoveredObject();

    // The input field that has the focus, if any.
    static InputField* focusedField();
    // The field that keys and text reach now: the focused one, unless a pop-up lies above it.
    static InputField* keyTarget();
    static void Focus(InputField* field);
};

} // namespace engine
