#include "client/teenpatti/GamePanel.h"

#include "client/ui/PanelManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"

namespace client {

engine::StaticEvent<> GamePanel::DisableOther;
std::string GamePanel::asked_;

namespace {

const char kAskedKey = 0;
const bool registered = [] {
    engine::ProcessState::Register(&kAskedKey, [] { GamePanel::ResetAsked(); });
    return true;
}();

} // namespace

void GamePanel::ResetAsked() {
    asked_.clear();
}

std::string GamePanel::Text(PanelName name) {
    switch (name) {
    case PanelName::Lobby:
        return "Lobby";
    case PanelName::Login:
        return "Login";
    case PanelName::Game:
        break;
    }
    return "Game";
}

void GamePanel::OnEnable() {
    activate_ = PanelManager::OnPanelActivate.Subscribe(
        [this](const std::string& name) { OnPanelActivate(name); });
    disableOther_ = DisableOther.Subscribe([this] { OnDisableOther(); });
}

void GamePanel::OnDisable() {
    activate_ = {};
    disableOther_ = {};
}

void GamePanel::OnPanelActivate(const std::string& name) {
    // The panels hear the name one after another: one that hides first must not hide the asked
    // one, which may not have heard it yet.
    asked_ = name;
    if (name == Text(panelName)) {
        isActivated = true;
        return;
    }
    isActivated = false;
    gameObject()->SetActive(false);
    DisableOther.Invoke();
}

void GamePanel::OnDisableOther() {
    if (!isActivated && Text(panelName) != asked_)
        gameObject()->SetActive(false);
}

} // namespace client
