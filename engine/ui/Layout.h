#pragma once

#include "engine/core/Vector.h"

#include <array>
#include <vector>

namespace engine {

class GameObject;
class Canvas;

// One object as drawn: its screen rect (pixels, y down, top-left origin), the alpha of its
// CanvasGroups, its canvas's sorting order and the clip rect of the ScrollRects above it.
// Z angles turn the rect: screenRect is laid out upright and Turn maps its points to where they
// are drawn, each object turned about its pivot after its parents' turns (X and Y angles do
// not show in the UI). Upright items have rotation 0 and Turn is the identity.
struct DrawItem {
    GameObject* object = nullptr;
    Rect screenRect;
    Rect clipRect;
    float alpha = 1.0f;
    int sortingOrder = 0;
    // Pixels per canvas unit times the object's accumulated scale (for font sizes).
    float scale = 1.0f;
    bool blocksRaycasts = true;
    // Degrees counterclockwise as seen on screen: the Z angles from the canvas down.
    float rotation = 0.0f;
    // The turn's translation: a point p of screenRect is drawn at R(rotation) p + turnOffset.
    Vector2 turnOffset;

    // Where a point of screenRect is drawn, and back.
    Vector2 Turn(Vector2 p) const;
    Vector2 Unturn(Vector2 p) const;
    // The rect's corners as drawn: top-left, top-right, bottom-right, bottom-left.
    std::array<Vector2, 4> corners() const;
    // True if the screen point lies on the rect as drawn and inside the clip rect.
    bool Hits(Vector2 screenPoint) const;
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
