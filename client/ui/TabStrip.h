#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
} // namespace engine

namespace client {

// Tabs: each is a button and the panel it shows. One panel is shown at a time, the others are
// hidden; the selected one (the first, unless Select chose another) is shown whenever the
// strip becomes active. Frame loop only.
class TabStrip : public engine::Component {
public:
    struct Tab {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::GameObject> panel;
    };
    std::vector<Tab> tabs;
    // Raised with the tab's index when another tab is selected, by a click or by Select.
    engine::Event<int> onTabSelected;

    // Shows tab `index` and hides the others; an index out of range is logged and changes
    // nothing.
    void Select(int index);
    int selectedIndex() const { return selected_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowSelected();
    int selected_ = 0;
    std::vector<engine::Subscription> clicks_;
};

} // namespace client
