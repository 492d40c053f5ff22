#pragma once

#include "engine/core/Component.h"
#include "engine/core/StaticEvent.h"
#include "engine/core/Subscription.h"

#include <string>

namespace client {

// One of the scene's top-level panels, named by what it shows: when another panel is asked for
// by name (PanelManager::ActivatePanel), it hides and tells the others, so that only the asked
// panel stays. Frame loop only.
class GamePanel : public engine::Component {
public:
    enum class PanelName { Game = 0, Lobby = 1, Login = 2 };

    PanelName panelName = PanelName::Game;
    // This panel is the one asked for last.
    bool isActivated = false;

    // A panel gave way to another: every panel not asked for hides.
    static engine::StaticEvent<> DisableOther;

    // "Game", "Lobby" or "Login".
    static std::string Text(PanelName name);

    void OnPanelActivate(const std::string& name);
    void OnDisableOther();
    // Forgets the name asked for last (a fresh engine).
    static void ResetAsked();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The name asked for last.
    static std::string asked_;
    engine::Subscription activate_, disableOther_;
};

} // namespace client
