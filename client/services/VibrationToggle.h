#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

namespace engine {
class Toggle;
}

namespace client {

// Shows the vibration switch on a toggle (its own when none is set up) and writes each change
// of it while active. Frame loop only.
class VibrationToggle : public engine::Component {
public:
    engine::Ref<engine::Toggle> toggle;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription changes_;
};

} // namespace client
