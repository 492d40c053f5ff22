#pragma once

#include "engine/core/Vector.h"

#include <vector>

namespace engine {

class GameObject;
class Canvas;

// One object as drawn: its screen rect (pixels, y down, top-left origin), the alpha of its
// CanvasGroups, its canvas's sorting order and the clip rect of the ScrollRects above it.
struct DrawItem {
    GameObject* object = nullptr;
    Rect screenRect;
    Rect clipRect;
    float alpha = 1.0f;
    int sortingOrder = 0;
    // Pixels per canvas unit times the object's accumulated scale (for font sizes).
    float scale = 1.0f;
    bool blocksRaycasts = true;
};

// Lays out UI trees for drawing and hit-testing; both use the same walk, so what is drawn on
// top is what is hit first.
class Layout {
public:
    // The object's rect on screen, laid out through its parents up to its canvas.
    static Rect ScreenRect(const GameObject& object);
    // Screen pixels per layout unit inside the object (its canvas scale times the scales).
    static Vector2 PixelsPerUnit(const GameObject& object);
    // Every active object under a Canvas in every loaded scene, in drawing order: by canvas
    // sorting order, then hierarchy order (parents before children). Fills `out` (cleared).
    static void CollectDrawList(std::vector<DrawItem>& out);
};

} // namespace engine
