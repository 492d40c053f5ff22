/*
 * Keeps the flag and the object's active state in step, then tells the group and last the
 * listeners. Activate, Deactivate and Hide return early when the flag already matches, which ends
 * the calls between panel and group.
 */
#include "client/ui/Panel.h"

#include "client/ui/PanelGroup.h"
#include "engine/core/GameObject.h"

namespace client {

void Panel::Awake() {
    isActive = true;
    if (PanelGroup* g = group.get())
        g->Register(this);
}

void Panel::Activate() {
    if (isActive)
        return;
    isActive = true;
    gameObject()->SetActive(true);
    if (PanelGroup* g = group.get())
        g->OnPanelActivated(this);
    Activated.Invoke();
}

void Panel::Deactivate() {
    if (!isActive)
        return;
    // Cleared before the group is told, because the group may activate this same panel again as
    // its default.
    isActive = false;
    gameObject()->SetActive(false);
    if (PanelGroup* g = group.get())
        g->OnPanelDeactivated(this);
    Deactivated.Invoke();
}

void Panel::Hide() {
    if (!isActive)
        return;
    isActive = false;
    gameObject()->SetActive(false);
    Deactivated.Invoke();
}

void Panel::Toggle() {
    Toggle(!isActive);
}

void Panel::Toggle(bool activate) {
    if (activate)
        Activate();
    else
        Deactivate();
}

} // namespace client
