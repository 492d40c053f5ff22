#pragma once

#include "engine/core/Component.h"
#include "engine/core/Subscription.h"
#include "engine/input/EventHandlers.h"

namespace client::rummy {

// A group of the hand: a fixed first child, then its cards. It removes itself when a regrouping
// leaves it without cards, and takes a card dropped on its free space as its last.
class CardParentItemList : public engine::Component, public engine::IDropHandler {
public:
    // On every regrouping: remove this group if only its fixed child is left.
    void Count();
    void OnDrop(engine::PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription grouped_;
};

} // namespace client::rummy
