#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <functional>

namespace engine {
class Toggle;
}

namespace client {

// Runs an action with the new value each time its toggle changes, while this component is
// active: the way scene builders wire a switch (a list filter, a setting) to what it does.
// Frame loop only.
class ToggleAction : public engine::Component {
public:
    engine::Ref<engine::Toggle> toggle;
    std::function<void(bool)> action;

    // Adds a ToggleAction to the toggle's object, wired to that toggle.
    static ToggleAction* Attach(engine::Toggle* toggle, std::function<void(bool)> action);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription changed_;
};

} // namespace client
