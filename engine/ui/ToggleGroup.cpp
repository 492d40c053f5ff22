/*
 * Keeps a list of member toggles and enforces that at most one is on. A toggle reports turning on
 * through NotifyToggleOn, which calls Set(false) on the others; those calls ask the group again
 * but find the new one on and stay off. EnsureValidState repairs the starting state.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // Indexed, with the size read each time, because a callback may change the list and would
    // invalidate an iterator.
    for (std::size_t i = 0; i < toggles_.size(); ++i) {
        Toggle* other = toggles_[i].get();
        if (other != nullptr && other != toggle && other->isOn_)
            other->Set(false, sendCallback);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(),
                       [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const auto& t : toggles_)
        if (t && t->isOn())
            on.push_back(t.get());
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool saved = allowSwitchOff;
    // Otherwise the last toggle would find none on and switch itself back on.
    allowSwitchOff = true;
    for (std::size_t i = 0; i < toggles_.size(); ++i)
        if (Toggle* t = toggles_[i].get())
            t->Set(false, sendCallback);
    allowSwitchOff = saved;
}

void ToggleGroup::EnsureValidState() {
    // Dead references go first, since front() is dereferenced below.
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) {
        toggles_.front()->isOn_ = true;
        toggles_.front()->onValueChanged.Invoke(true);
    }
    std::vector<Toggle*> on = ActiveToggles();
    for (std::size_t i = 1; i < on.size(); ++i) {
        // Written directly rather than through Set, so the group rules do not run again. If the
        // second and fourth toggles are on, the fourth goes off.
        on[i]->isOn_ = false;
        on[i]->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    // Registering twice keeps a single entry.
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(toggle)) == toggles_.end())
        toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

} // namespace engine
