/*
 * Scrolls a content object under a viewport by changing the content's local position. No scroll
 * offset is stored: Measure derives it from the two screen rects each time. Dragging, the wheel
 * and the normalized setters all end in MoveContent, which applies the axis switches, clamps the
 * move and raises onValueChanged.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"

#include <algorithm>

namespace engine {

namespace {
// How far the content is scrolled from its start (top-left), and how far it can go, in pixels.
struct Extent {
    Vector2 scrolled;
    Vector2 range;
};

Extent Measure(const GameObject& viewport, const GameObject& content) {
    const Rect v = Layout::ScreenRect(viewport);
    const Rect c = Layout::ScreenRect(content);
    // With a viewport 100 high and content 300 high whose top lies 50 above it, scrolled.y is 50
    // and range.y is 200. Content smaller than the viewport gets range 0, not a negative one.
    return {{v.x - c.x, v.y - c.y},
            {std::max(0.0f, c.width - v.width), std::max(0.0f, c.height - v.height)}};
}
} // namespace

Vector2 ScrollRect::normalizedPosition() const {
    GameObject* c = content.get();
    if (c == nullptr)
        return {0, 1};
    const Extent e = Measure(*gameObject(), *c);
    const float h = e.range.x > 0 ? e.scrolled.x / e.range.x : 0.0f;
    // Flipped because 1 means top: scrolled 50 of 200 gives 0.75. With nothing to scroll the
    // position reads as the top, which also avoids dividing by zero.
    const float v = e.range.y > 0 ? 1.0f - e.scrolled.y / e.range.y : 1.0f;
    return {std::clamp(h, 0.0f, 1.0f), std::clamp(v, 0.0f, 1.0f)};
}

void ScrollRect::normalizedPosition(Vector2 p) {
    GameObject* c = content.get();
    if (c == nullptr)
        return;
    const Extent e = Measure(*gameObject(), *c);
    const Vector2 want{std::clamp(p.x, 0.0f, 1.0f) * e.range.x,
                       (1.0f - std::clamp(p.y, 0.0f, 1.0f)) * e.range.y};
    // Scrolling further right or down moves the content left or up on screen.
    MoveContent({-(want.x - e.scrolled.x), -(want.y - e.scrolled.y)});
}

void ScrollRect::verticalNormalizedPosition(float v) {
    // The other axis is read back and passed on, so it keeps its place.
    normalizedPosition({normalizedPosition().x, v});
}

void ScrollRect::horizontalNormalizedPosition(float h) {
    normalizedPosition({h, normalizedPosition().y});
}

void ScrollRect::MoveContent(Vector2 screenDelta) {
    GameObject* c = content.get();
    if (c == nullptr || c->parent() == nullptr)
        return;
    if (!horizontal)
        screenDelta.x = 0;
    if (!vertical)
        screenDelta.y = 0;
    const Vector2 before = normalizedPosition();
    const Vector2 ppu = Layout::PixelsPerUnit(*c->parent());
    // Both factors are divisors below.
    if (ppu.x <= 0 || ppu.y <= 0)
        return;
    // Keep the content covering the viewport: clamp the move to the scroll range.
    const Extent e = Measure(*gameObject(), *c);
    // Works on the scroll offset, which runs against the screen movement: at 50 of 200, a drag of
    // -30 gives 80, so applied is -30. A drag of +70 stops at 0 and applies only +50.
    const float sx = std::clamp(e.scrolled.x - screenDelta.x, 0.0f, e.range.x);
    const float sy = std::clamp(e.scrolled.y - screenDelta.y, 0.0f, e.range.y);
    const Vector2 applied{e.scrolled.x - sx, e.scrolled.y - sy};
    c->localPosition.x += applied.x / ppu.x;
    // Subtracted because screen y grows downward while local y grows upward.
    c->localPosition.y -= applied.y / ppu.y;
    const Vector2 after = normalizedPosition();
    // Compared after clamping, so pushing against an end raises no event.
    if (!(after == before))
        onValueChanged.Invoke(after);
}

void ScrollRect::OnBeginDrag(PointerEventData&) {}
void ScrollRect::OnDrag(PointerEventData& data) {
    MoveContent(data.delta);
}
void ScrollRect::OnEndDrag(PointerEventData&) {}
void ScrollRect::OnScroll(PointerEventData& data) {
    // Wheel steps become canvas units, then pixels: one step at sensitivity 30 and 2 pixels per
    // unit moves 60 pixels. Positive y moves the content down, towards its top.
    const Vector2 ppu = Layout::PixelsPerUnit(*gameObject());
    MoveContent(
        {-data.delta.x * scrollSensitivity * ppu.x, data.delta.y * scrollSensitivity * ppu.y});
}

} // namespace engine
