/*
 * Shows a text box and schedules its hiding, with at most one pending hide kept in hide_.
 */
#include "client/rummy/GameMessage.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"

namespace client::rummy {

void GameMessage::ShowMessage(const std::string& text) {
    if (messageText)
        messageText->text = text;
    if (obj)
        obj->SetActive(true);
    // Otherwise the older timer would cut this message short: shown 1.5 seconds after the last, it
    // would vanish after half a second.
    if (hide_)
        hide_->CancelAction();
    hide_ = Delayed::Function(
        [self = engine::Ref<GameMessage>(this)] {
            if (self)
                self->HideMessage();
        },
        kSeconds);
}

void GameMessage::HideMessage() {
    if (obj)
        obj->SetActive(false);
}

void GameMessage::OnDisable() {
    if (hide_)
        hide_->CancelAction();
    hide_ = {};
}

} // namespace client::rummy
