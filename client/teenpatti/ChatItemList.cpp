/*
 * Holds a button subscription from enable to disable and passes each press on through one static
 * event.
 */
#include "client/teenpatti/ChatItemList.h"

#include "engine/ui/Button.h"

namespace client {

engine::StaticEvent<ChatItemList&> ChatItemList::onitemClick;

void ChatItemList::OnEnable() {
    if (chatItem)
        click_ = chatItem->onClick.Subscribe([this] { onitemClick.Invoke(*this); });
}

void ChatItemList::OnDisable() {
    click_ = {};
}

} // namespace client
