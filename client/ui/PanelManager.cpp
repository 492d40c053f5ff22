/*
 * Forwards a panel name to the subscribers of one static event.
 */
#include "client/ui/PanelManager.h"

namespace client {

engine::StaticEvent<const std::string&> PanelManager::OnPanelActivate;

void PanelManager::ActivatePanel(const std::string& name) {
    OnPanelActivate.Invoke(name);
}

} // namespace client
