#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class Canvas;
class GameObject;
} // namespace engine

namespace client::rummy {

class CardParentItemList;
class CarditemList;

// What the hand and the chips are built from and laid out in, set up by the scene. The views of
// the screen find it above them (it sits on the table's canvas).
class GameUI : public engine::Component {
public:
    // Its scale converts pointer movement into canvas units.
    engine::Ref<engine::Canvas> canvas;
    // Where a dragged card travels, over the hand.
    engine::Ref<engine::GameObject> cardDummyParent;
    // A hand group; its copies' first child is fixed.
    engine::Template<CardParentItemList> cardGroupParent;
    // The hand: a fixed first child, then the groups left to right.
    engine::Ref<engine::GameObject> mainCardParent;
    // A hand card.
    engine::Template<CarditemList> cardTemplate;
    // Where losers' chips pass on their way to the winner.
    engine::Ref<engine::GameObject> collectPos;

    // The GameUI above `object`, or null.
    static GameUI* Of(const engine::GameObject* object);
};

} // namespace client::rummy
