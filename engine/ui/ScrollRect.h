#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/input/EventHandlers.h"

namespace engine {

class GameObject;

// A viewport (this object's rect, which clips drawing and hits) over a larger content child
// moved by dragging or the wheel. Normalized positions run 0 to 1: vertical 1 = top,
// horizontal 0 = left.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    Ref<GameObject> content;
    bool horizontal = false;
    bool vertical = true;
    // Canvas units per wheel step.
    float scrollSensitivity = 30.0f;
    Event<Vector2> onValueChanged;

    Vector2 normalizedPosition() const;
    void normalizedPosition(Vector2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void verticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void horizontalNormalizedPosition(float h);

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

private:
    void MoveContent(Vector2 canvasDelta);
};

} // namespace engine
