#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

namespace engine {
class Toggle;
}

namespace client {

// A settings-screen switch for sound effects and/or music. While active it listens to its
// toggle (its own when none is set up) and shows the current switch when it becomes active.
// Frame loop only.
class AudioToggle : public engine::Component {
public:
    engine::Ref<engine::Toggle> toggle;
    bool toggleSFX = false;
    bool toggleMusic = false;

    void OnToggle(bool on);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription changes_;
};

} // namespace client
