/*
 * Switches between menu sections by setting the active state of the object's direct children, so
 * the order of the children decides which number shows which section.
 */
#include "client/ui/MenuManager.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"

#include <string>

namespace client {

void MenuManager::OnEnable() {
    WhenScriptEnable();
}

void MenuManager::WhenScriptEnable() {
    engine::GameObject* self = gameObject();
    for (int i = 0; i < self->childCount(); ++i)
        self->GetChild(i)->SetActive(i <= 1);
}

void MenuManager::ActivateMenuManager(int number) {
    engine::GameObject* self = gameObject();
    if (number < 0 || number >= self->childCount()) {
        engine::Debug::LogError("MenuManager: no menu section " + std::to_string(number));
        return;
    }
    self->GetChild(number)->SetActive(true);
    // Starts at 1 to spare the fixed child; number 0 therefore hides every other section.
    for (int i = 1; i < self->childCount(); ++i)
        if (i != number)
            self->GetChild(i)->SetActive(false);
}

} // namespace client
