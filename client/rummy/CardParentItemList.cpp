/*
 * Ties a group of the hand to the panel above it: each regrouping notice makes the group check its
 * own child count, and a card dropped on the group is reparented here as its last child.
 */
#include "client/rummy/CardParentItemList.h"

#include "client/rummy/BetPanel.h"
#include "client/rummy/CarditemList.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"

namespace client::rummy {

void CardParentItemList::OnEnable() {
    if (BetPanel* panel = gameObject()->GetComponentInParent<BetPanel>())
        grouped_ = panel->OnCardGrouped.Subscribe([this] { Count(); });
}

void CardParentItemList::OnDisable() {
    grouped_ = {};
}

void CardParentItemList::Count() {
    engine::GameObject* group = gameObject();
    engine::Debug::Log("child cound : " + std::to_string(group->childCount()));
    // The fixed first child counts too, so 1 means no cards are left.
    if (group->childCount() <= 1) {
        grouped_ = {};
        // Detached before Destroy, so the hand no longer counts the group among its children.
        group->SetParent(nullptr, false);
        engine::Destroy(group);
    }
}

void CardParentItemList::OnDrop(engine::PointerEventData& data) {
    engine::GameObject* dragged = data.pointerDrag.get();
    if (!dragged || !dragged->GetComponent<CarditemList>())
        return;
    dragged->SetParent(gameObject(), false);
    dragged->SetAsLastSibling();
    dragged->localScale = {1, 1, 1};
    dragged->localPosition = {0, 0, 0};
}

} // namespace client::rummy
