/*
 * Holds a button subscription from enable to disable and passes each press on through one static
 * event.
 */
#include "client/teenpatti/EmojiItemList.h"

#include "engine/ui/Button.h"

namespace client {

engine::StaticEvent<EmojiItemList&> EmojiItemList::OnEmojiClick;

void EmojiItemList::OnEnable() {
    if (emojiButton)
        click_ = emojiButton->onClick.Subscribe([this] { OnEmojiClick.Invoke(*this); });
}

void EmojiItemList::OnDisable() {
    click_ = {};
}

} // namespace client
