#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace client {

class PanelGroup;

// A panel that shows and hides its object; within a group, one panel is shown at a time. It
// counts as active from creation. Frame loop only.
class Panel : public engine::Component {
public:
    // May be empty.
    engine::Ref<PanelGroup> group;
    bool isActive = true;
    engine::Event<> Activated;
    engine::Event<> Deactivated;

    void Activate();
    void Deactivate();
    void Toggle();
    void Toggle(bool activate);

protected:
    void Awake() override;

private:
    friend class PanelGroup;
    // Deactivation on the group's behalf: the group is not told, so the panel keeps its place
    // in the group's history.
    void Hide();
};

} // namespace client
