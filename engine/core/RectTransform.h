#pragma once

#include "engine/core/Vector.h"

namespace engine {

// The UI rectangle of an object, in the units of its canvas, y pointing up. The anchors are
// fractions of the parent's rectangle; the pivot is a fraction of this one. The anchored
// position is the object's local position (x, y): the offset of the pivot from the anchor
// reference point (the point of the anchor rectangle at the pivot's fraction).
struct RectTransform {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    // Size minus the anchor rectangle's size; the size itself when both anchors coincide.
    Vector2 sizeDelta{100, 100};

    // Fixed size at the parent's centre.
    void SetSize(float width, float height) { sizeDelta = {width, height}; }
    // Fills the parent, inset by nothing.
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
    }
    // Places both anchors (and the pivot) at one fraction of the parent, e.g. {0, 1} top-left.
    void AnchorAt(Vector2 point) {
        anchorMin = point;
        anchorMax = point;
        pivot = point;
    }
    // The rectangle inside a parent rectangle, given the anchored position.
    Rect Layout(const Rect& parent, Vector2 anchoredPosition) const {
        const float ax0 = parent.x + parent.width * anchorMin.x;
        const float ay0 = parent.y + parent.height * anchorMin.y;
        const float ax1 = parent.x + parent.width * anchorMax.x;
        const float ay1 = parent.y + parent.height * anchorMax.y;
        const float w = (ax1 - ax0) + sizeDelta.x;
        const float h = (ay1 - ay0) + sizeDelta.y;
        const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
        const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
        return {px - w * pivot.x, py - h * pivot.y, w, h};
    }
};

} // namespace engine
