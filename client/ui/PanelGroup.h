#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace client {

class Panel;

// Panels of which one is shown at a time, with a history: deactivating the shown panel
// brings back the one shown before it, else the default panel. One frame after creation every
// panel but the default is hidden. Frame loop only.
class PanelGroup : public engine::Component {
public:
    std::vector<engine::Ref<Panel>> panels;
    // Most recent last.
    std::vector<engine::Ref<Panel>> panelsHistory;
    // May be empty.
    engine::Ref<Panel> defaultPanel;

    void ActivatePanel(Panel* panel);

    // Called by the panels.
    void Register(Panel* panel);
    void OnPanelActivated(Panel* panel);
    void OnPanelDeactivated(Panel* panel);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
};

} // namespace client
