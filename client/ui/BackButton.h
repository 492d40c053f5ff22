#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace client {

// Makes the button on its object answer the back key while it is active, so the topmost open
// panel's close button answers it. Frame loop only.
class BackButton : public engine::Component {
public:
    // The button on the same object, looked up once.
    engine::Ref<engine::Button> btn;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace client
