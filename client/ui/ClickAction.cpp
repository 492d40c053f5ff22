#include "client/ui/ClickAction.h"

#include "engine/core/BuildScope.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace client {

ClickAction* ClickAction::Attach(engine::Button* button, std::function<void()> action) {
    // The fields are in place before OnEnable subscribes, inside a builder or not.
    engine::BuildScope scope;
    auto* click = button->gameObject()->AddComponent<ClickAction>();
    click->button = button;
    click->action = std::move(action);
    return click;
}

void ClickAction::OnEnable() {
    if (button)
        click_ = button->onClick.Subscribe([this] {
            if (action)
                action();
        });
}

void ClickAction::OnDisable() {
    click_.Reset();
}

} // namespace client
