#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <functional>

namespace engine {
class Button;
}

namespace client {

// Runs an action when its button is clicked, while this component is active: the way scene
// builders wire a button to what it does (close a panel, sign out, retry). Frame loop only.
class ClickAction : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    std::function<void()> action;

    // Adds a ClickAction to the button's object, wired to that button.
    static ClickAction* Attach(engine::Button* button, std::function<void()> action);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription click_;
};

} // namespace client
