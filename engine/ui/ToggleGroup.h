#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {

class Toggle;

// At most one of its toggles is on; without allowSwitchOff exactly one stays on once any is.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    // Turns every other member off (raising their events); called by a toggle turning on.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);

protected:
    // A group built with no toggle on, or several, is put right: the first stays on.
    void OnEnable() override { EnsureValidState(); }
    void Start() override { EnsureValidState(); }

private:
    void EnsureValidState();
    std::vector<Ref<Toggle>> toggles_;
};

} // namespace engine
