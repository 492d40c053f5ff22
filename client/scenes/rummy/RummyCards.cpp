/*
 * Supplies the templates for one card in the hand and for one group of cards, both shaped to fit
 * what HandLayout expects of its children.
 */
#include "client/rummy/CardParentItemList.h"
#include "client/rummy/CarditemList.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/rummy/HandLayout.h"
#include "client/scenes/rummy/RummySceneParts.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace client::rummy {

using B = SceneBuilder;

// Takes its size from HandLayout, so the card matches the width the layout reckons with. The
// button is on the root and the picture on a child.
engine::Template<CarditemList> RummySceneParts::HandCard() {
    return B::RowTemplate<CarditemList>(
        "HandCard", HandLayout::kCardSize, [](engine::GameObject& root, CarditemList& card) {
            root.AddComponent<engine::CanvasGroup>();
            engine::Image* face =
                B::Image(&root, "Face", "card_back", {0, 0}, HandLayout::kCardSize);
            card.cardImage = engine::Ref<engine::Image>(face);
            card.cardButton = engine::Ref<engine::Button>(root.AddComponent<engine::Button>());
        });
}

engine::Template<CardParentItemList> RummySceneParts::HandGroup() {
    return engine::Template<CardParentItemList>("HandGroup", [](engine::GameObject& root) {
        // The fixed first child: a faint tray that takes drops on the group's free space.
        engine::GameObject* tray = B::Panel(&root, "Tray", {0, -4}, {0, 0});
        tray->AddComponent<engine::Image>()->color = B::Hex(0x000000, 0.18f);
        // Anchored to the group's corners, the tray follows its size and adds 12 to the width and
        // 16 to the height: a three-card group of 156 by 118 gets a tray of 168 by 134. It must
        // stay child 0, which HandLayout leaves out when it counts and places cards.
        tray->rectTransform.anchorMin = {0, 0};
        tray->rectTransform.anchorMax = {1, 1};
        tray->rectTransform.sizeDelta = {12, 16};
        root.AddComponent<CardParentItemList>();
    });
}

} // namespace client::rummy
