/*
 * Passes a static call on to the warning box enabled last, which sets its label and shows its
 * object if that is not active yet. With no box, the message goes to the log.
 */
#include "client/ui/Warning.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Label.h"

namespace client {

engine::Ref<Warning> Warning::instance;

void Warning::OnEnable() {
    instance = this;
}

void Warning::Show(const std::string& message) {
    if (Warning* self = instance.get())
        self->ShowMessage(message);
    else
        engine::Debug::LogWarning("Warning: no warning box in this scene for: " + message);
}

void Warning::ShowMessage(const std::string& message) {
    if (engine::Label* label = messageText.get())
        label->text = message;
    if (engine::GameObject* panel = obj.get(); panel != nullptr && !panel->activeSelf())
        panel->SetActive(true);
}

} // namespace client
