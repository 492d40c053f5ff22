/*
 * Switches a flag on or off and keeps it in step with an optional group. Clicks and code both end
 * in Set, which lets the group veto switching off and has it turn the others off.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::Set(bool value, bool notify) {
    const bool before = isOn_;
    // Stored before the group is asked, so AnyTogglesOn sees the new state. Switching off the only
    // active toggle finds none on, is reverted below and raises no event.
    isOn_ = value;
    ToggleGroup* g = group_.get();
    if (g != nullptr && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // Without allowSwitchOff the last toggle on stays on.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    if (isOn_ != before && notify)
        onValueChanged.Invoke(isOn_);
}

ToggleGroup* Toggle::group() const {
    return group_.get();
}

void Toggle::group(ToggleGroup* g) {
    ToggleGroup* old = group_.get();
    if (old == g)
        return;
    if (old != nullptr)
        old->UnregisterToggle(this);
    group_ = g;
    if (g == nullptr)
        return;
    g->RegisterToggle(this);
    // A toggle that joins while on takes over from the member that was on.
    if (isOn_ && g->isActiveAndEnabled())
        g->NotifyToggleOn(this);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable())
        isOn(!isOn_);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get())
        g->UnregisterToggle(this);
}

} // namespace engine
