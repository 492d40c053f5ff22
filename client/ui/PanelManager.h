#pragma once

#include "engine/core/StaticEvent.h"

#include <string>

namespace client {

// Switches between named top-level panels: raises OnPanelActivate with the name and lets each
// listener decide by it. Frame loop only.
class PanelManager {
public:
    static engine::StaticEvent<const std::string&> OnPanelActivate;

    static void ActivatePanel(const std::string& name);
};

} // namespace client
