#pragma once

#include "engine/core/Event.h"
#include "engine/input/EventHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Raises onClick when clicked while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    // What a click does: raises onClick if the button takes input.
    void Press();
    void OnPointerClick(PointerEventData& data) override;
};

} // namespace engine
