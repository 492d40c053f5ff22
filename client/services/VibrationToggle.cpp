#include "client/services/VibrationToggle.h"

#include "client/services/Vibration.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace client {

void VibrationToggle::OnEnable() {
    if (!toggle) {
        toggle = GetComponent<engine::Toggle>();
    }
    if (!toggle) {
        return;
    }
    changes_ = toggle->onValueChanged.Subscribe([](bool on) { Vibration::enabled(on); });
    // Showing the switch is no change of it: a fresh install keeps "Vibrr" unwritten.
    toggle->SetIsOnWithoutNotify(Vibration::enabled());
}

void VibrationToggle::OnDisable() {
    changes_ = {};
}

} // namespace client
