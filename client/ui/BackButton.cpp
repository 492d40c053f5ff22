/*
 * Registers its button for the back key while enabled; Awake must find the button before OnEnable
 * hands it over.
 */
#include "client/ui/BackButton.h"

#include "client/ui/BackButtonHandler.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace client {

void BackButton::Awake() {
    btn = GetComponent<engine::Button>();
}

void BackButton::OnEnable() {
    BackButtonHandler::Register(btn.get());
}

void BackButton::OnDisable() {
    BackButtonHandler::Remove(btn.get());
}

} // namespace client
