/*
 * Sends what the input field holds to a room and shows or hides the box around it. The end-edit
 * event and direct calls meet in the same `SendNewMsg()`, which reads the field itself and ignores
 * the event's text. Sending with an empty field hides the box instead.
 */
#include "client/teenpatti/SFSChatBox.h"

#include "client/session/SFS.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/InputField.h"

namespace client {

void SFSChatBox::OnEnable() {
    if (msgInputField)
        endEdit_ = msgInputField->onEndEdit.Subscribe(
            [this](const std::string& text) { SendNewMsg(text); });
}

void SFSChatBox::OnDisable() {
    endEdit_ = {};
}

void SFSChatBox::Toggle() {
    engine::Debug::Log("Toggle");
    if (gameObject()->activeSelf())
        Hide();
    else
        Show();
}

void SFSChatBox::Show() {
    engine::Debug::Log("Show");
    gameObject()->SetActive(true);
    if (msgInputField)
        msgInputField->ActivateInputField();
}

void SFSChatBox::Hide() {
    engine::Debug::Log("Hide");
    // Drops an unsent draft, so the box opens empty next time.
    if (msgInputField)
        msgInputField->text("");
    gameObject()->SetActive(false);
}

void SFSChatBox::SendNewMsg(const std::string&) {
    engine::Debug::Log("Send s");
    SendNewMsg();
}

void SFSChatBox::SendNewMsg() {
    engine::Debug::Log("Send");
    if (msgInputField && !msgInputField->text().empty()) {
        SFS::SendNewPublicMessage(msgInputField->text(), sfsRoom ? sfsRoom : SFS::currentRoom());
        msgInputField->text("");
        // A box that is not `shy` stays open, with its field cleared, for the next message.
        if (!shy)
            return;
    }
    Hide();
}

} // namespace client
