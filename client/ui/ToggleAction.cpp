#include "client/ui/ToggleAction.h"

#include "engine/core/BuildScope.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"

namespace client {

ToggleAction* ToggleAction::Attach(engine::Toggle* toggle, std::function<void(bool)> action) {
    // The fields are in place before OnEnable subscribes, inside a builder or not.
    engine::BuildScope scope;
    auto* wiring = toggle->gameObject()->AddComponent<ToggleAction>();
    wiring->toggle = toggle;
    wiring->action = std::move(action);
    return wiring;
}

void ToggleAction::OnEnable() {
    if (toggle)
        changed_ = toggle->onValueChanged.Subscribe([this](bool on) {
            if (action)
                action(on);
        });
}

void ToggleAction::OnDisable() {
    changed_.Reset();
}

} // namespace client
