#pragma once

#include "engine/core/Event.h"
#include "engine/input/EventHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A value between minValue and maxValue (rounded with wholeNumbers), set left to right by the
// pointer. Setting value from code raises onValueChanged when it changes.
class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    Event<float> onValueChanged;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;

    float value() const { return value_; }
    void value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0 to 1 between minValue and maxValue.
    float normalizedValue() const;
    void normalizedValue(float t);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

private:
    void Set(float v, bool notify);
    void SetFromPointer(const PointerEventData& data);
    float value_ = 0;
};

} // namespace engine
