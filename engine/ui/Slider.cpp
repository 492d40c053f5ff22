/*
 * Keeps a number within two limits and lets the pointer set it. A press or drag becomes a fraction
 * of the rect's width, then a value, and ends in Set like every other change.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::Set(float v, bool notify) {
    // std::clamp needs ordered bounds, so a slider with minValue above maxValue works too.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers)
        v = std::round(v);
    // Compared after clamping and rounding, so a drag within the same whole number raises no
    // event.
    if (v == value_)
        return;
    value_ = v;
    if (notify)
        onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue)
        return 0;
    // Also holds for reversed limits: from 10 down to 0, the value 10 gives 0 and 2 gives 0.8.
    return (value_ - minValue) / (maxValue - minValue);
}

void Slider::normalizedValue(float t) {
    value(minValue + (maxValue - minValue) * t);
}

void Slider::SetFromPointer(const PointerEventData& data) {
    if (!IsInteractable())
        return;
    const Rect r = Layout::ScreenRect(*gameObject());
    if (r.width <= 0)
        return;
    normalizedValue(std::clamp((data.position.x - r.x) / r.width, 0.0f, 1.0f));
}

void Slider::OnPointerDown(PointerEventData& data) {
    SetFromPointer(data);
}
void Slider::OnDrag(PointerEventData& data) {
    SetFromPointer(data);
}

} // namespace engine
