#pragma once

#include "engine/core/Component.h"

namespace engine {

// Base of the widgets a user operates.
class Selectable : public Component {
public:
    bool interactable = true;
    // Own flag, every CanvasGroup above allows interaction, and active and enabled.
    bool IsInteractable() const;
};

} // namespace engine
