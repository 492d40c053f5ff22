/*
 * Recomputes every position from the current child counts each frame, so cards may be added, moved
 * or removed without telling the layout.
 */
#include "client/scenes/rummy/HandLayout.h"

#include "engine/core/GameObject.h"

namespace client::rummy {

void HandLayout::LateUpdate() {
    engine::GameObject* hand = gameObject();
    float total = 0;
    // Child 0 of the hand and of each group is a fixed object, so counting starts at 1. Groups of
    // 3 and 2 cards are 156 and 120 wide, 302 in total with the gap, and are centred at -73 and
    // 91.
    for (int g = 1; g < hand->childCount(); ++g) {
        const int cards = hand->GetChild(g)->childCount() - 1;
        total += (cards > 0 ? kCardSize.x + kStep * (cards - 1) : 0) + (g > 1 ? kGroupGap : 0);
    }
    float x = -total / 2;
    for (int g = 1; g < hand->childCount(); ++g) {
        engine::GameObject* group = hand->GetChild(g);
        const int cards = group->childCount() - 1;
        const float width = cards > 0 ? kCardSize.x + kStep * (cards - 1) : 0;
        if (g > 1)
            x += kGroupGap;
        group->rectTransform.SetSize(width, kCardSize.y);
        group->anchoredPosition({x + width / 2, 0});
        for (int c = 1; c < group->childCount(); ++c)
            group->GetChild(c)->anchoredPosition(
                {-width / 2 + kCardSize.x / 2 + kStep * (c - 1), 0});
        x += width;
    }
}

} // namespace client::rummy
