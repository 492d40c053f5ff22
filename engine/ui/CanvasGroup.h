#pragma once

#include "engine/core/Component.h"

namespace engine {

// Fades and disables a subtree: alpha multiplies down the tree; interactable false disables
// every Selectable below; blocksRaycasts false lets pointer hits pass through the subtree.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

} // namespace engine
