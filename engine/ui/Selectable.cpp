/*
 * Answers whether a widget may react to the user, from its own state and the groups above it.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled())
        return false;
    // Starts at the widget's own object, so a CanvasGroup beside it counts too; inactive or
    // disabled groups block nothing.
    for (const GameObject* o = gameObject(); o != nullptr; o = o->parent())
        for (int i = 0; i < o->componentCount(); ++i)
            if (auto* group = dynamic_cast<const CanvasGroup*>(o->GetComponentAt(i)))
                if (group->isActiveAndEnabled() && !group->interactable)
                    return false;
    return true;
}

} // namespace engine
