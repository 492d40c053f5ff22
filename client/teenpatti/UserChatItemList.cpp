/*
 * Keeps a chat line's text and speaker in strings, so both can be read back without any label.
 */
#include "client/teenpatti/UserChatItemList.h"

#include "engine/ui/Label.h"

namespace client {

void UserChatItemList::chat(const std::string& text) {
    chat_ = text;
    if (chatText)
        chatText->text = text;
}

void UserChatItemList::username(const std::string& name) {
    username_ = name;
    if (usernameText)
        usernameText->text = name;
}

} // namespace client
