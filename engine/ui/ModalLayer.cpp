/*
 * Finds the topmost enabled modal layer by scanning a draw list from its end, where the items
 * drawn last are.
 */
#include "engine/ui/ModalLayer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"

namespace engine {

std::size_t ModalLayer::InputFloor(const std::vector<DrawItem>& items) {
    for (std::size_t i = items.size(); i-- > 0;)
        if (const auto* modal = items[i].object->GetComponent<ModalLayer>();
            modal != nullptr && modal->enabled())
            return i;
    // Index 0 has nothing before it, so no item is shut out.
    return 0;
}

} // namespace engine
