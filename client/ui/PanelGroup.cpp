/*
 * Keeps one panel of the group shown by reacting to what its panels report. A panel's Activate
 * calls OnPanelActivated, which hides the others through Hide, so they stay in the history;
 * Deactivate calls OnPanelDeactivated, which drops the panel and activates a successor.
 */
#include "client/ui/PanelGroup.h"

#include "client/ui/Panel.h"

#include <algorithm>

namespace client {

void PanelGroup::Awake() {
    std::erase_if(panels, [](const engine::Ref<Panel>& p) { return !p; });
    if (Panel* d = defaultPanel.get())
        Register(d);
}

void PanelGroup::OnEnable() {
    if (Panel* d = defaultPanel.get())
        d->Activate();
}

// Start runs on the frame after creation, once every panel of the scene has registered.
void PanelGroup::Start() {
    // A copy, since Hide raises Deactivated and a listener may change `panels` during the loop.
    const auto snapshot = panels;
    for (const auto& ref : snapshot)
        if (Panel* p = ref.get(); p != nullptr && !(defaultPanel == p))
            p->Hide();
}

void PanelGroup::ActivatePanel(Panel* panel) {
    if (panel != nullptr)
        panel->Activate();
}

void PanelGroup::Register(Panel* panel) {
    if (panel != nullptr && std::find(panels.begin(), panels.end(), panel) == panels.end())
        panels.emplace_back(panel);
}

void PanelGroup::OnPanelActivated(Panel* panel) {
    if (std::find(panelsHistory.begin(), panelsHistory.end(), panel) == panelsHistory.end())
        panelsHistory.emplace_back(panel);
    const auto snapshot = panels;
    for (const auto& ref : snapshot)
        if (Panel* p = ref.get(); p != nullptr && p != panel)
            p->Hide();
}

void PanelGroup::OnPanelDeactivated(Panel* panel) {
    // Empty references go too, so back() below is not one of them. With history A, B, closing B
    // leaves A, which is shown again.
    std::erase_if(panelsHistory,
                  [panel](const engine::Ref<Panel>& p) { return !p || p.get() == panel; });
    if (!panelsHistory.empty()) {
        panelsHistory.back()->Activate();
        return;
    }
    if (Panel* d = defaultPanel.get())
        d->Activate();
}

} // namespace client
