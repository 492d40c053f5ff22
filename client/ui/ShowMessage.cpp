/*
 * Fills the two labels of a message box and then shows its object, skipping whichever reference is
 * empty. The static instance is the box enabled last.
 */
#include "client/ui/ShowMessage.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"

namespace client {

engine::Ref<ShowMessage> ShowMessage::instance;

void ShowMessage::OnEnable() {
    instance = this;
}

void ShowMessage::Show(const std::string& header, const std::string& message) {
    if (engine::Label* label = headerText.get())
        label->text = header;
    if (engine::Label* label = messageText.get())
        label->text = message;
    if (engine::GameObject* box = obj.get())
        box->SetActive(true);
}

} // namespace client
