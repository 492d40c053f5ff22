/*
 * Counts and removes the rows of a list while keeping its first child in place.
 */
#include "client/ui/ListContainer.h"

#include "engine/log/Debug.h"

namespace client {

int ListContainer::RowCount(const engine::GameObject* list) {
    // A container without children also gives 0, not -1.
    return list->childCount() > 1 ? list->childCount() - 1 : 0;
}

void ListContainer::Remove(engine::GameObject* list, engine::GameObject* row) {
    if (row == nullptr || row->parent() != list || row->GetSiblingIndex() == 0) {
        engine::Debug::LogError("ListContainer: '" + (row != nullptr ? row->name : "null") +
                                "' is not a row of '" + list->name + "'");
        return;
    }
    // Detached first, so a rebuild in the same frame no longer finds it.
    row->SetParent(nullptr);
    engine::Destroy(row);
}

void ListContainer::Clear(engine::GameObject* list) {
    // Ends because Remove detaches each row at once, lowering childCount; the destruction alone
    // would come too late.
    while (list->childCount() > 1)
        Remove(list, list->GetChild(list->childCount() - 1));
}

} // namespace client
