/*
 * Stores the text even without a label bound, so `message()` still returns it.
 */
#include "client/teenpatti/PlayerChatitem.h"

#include "engine/ui/Label.h"

namespace client {

void PlayerChatitem::message(const std::string& text) {
    message_ = text;
    if (chatMessageText)
        chatMessageText->text = text;
}

} // namespace client
