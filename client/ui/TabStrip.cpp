/*
 * Turns button clicks into calls to Select, which stores the index and shows the matching panel.
 * The selection outlasts disabling, so OnEnable can show it again.
 */
#include "client/ui/TabStrip.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"

#include <string>

namespace client {

void TabStrip::Select(int index) {
    if (index < 0 || index >= static_cast<int>(tabs.size())) {
        engine::Debug::LogError("TabStrip on '" + name() + "' has no tab " + std::to_string(index));
        return;
    }
    // Compared before selected_ is overwritten. Selecting the current tab refreshes the panels but
    // raises no event.
    const bool changed = index != selected_;
    selected_ = index;
    ShowSelected();
    if (changed)
        onTabSelected.Invoke(index);
}

void TabStrip::OnEnable() {
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (engine::Button* button = tabs[i].button.get())
            clicks_.push_back(
                button->onClick.Subscribe([this, i] { Select(static_cast<int>(i)); }));
    ShowSelected();
}

void TabStrip::OnDisable() {
    // OnEnable appends, so without this a click would be handled twice after enabling again.
    clicks_.clear();
}

void TabStrip::ShowSelected() {
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (engine::GameObject* panel = tabs[i].panel.get())
            panel->SetActive(static_cast<int>(i) == selected_);
}

} // namespace client
