#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticEvent.h"
#include "engine/core/Subscription.h"

#include <string>

namespace engine {
class Button;
}

namespace client {

// A preset phrase of the chat panel; a press raises `onitemClick` with the item. Frame loop only.
class ChatItemList : public engine::Component {
public:
    // The phrase's language key (set up in the scene); what is sent is its text in the pack in use.
    std::string message;
    engine::Ref<engine::Button> chatItem;

    static engine::StaticEvent<ChatItemList&> onitemClick;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription click_;
};

} // namespace client
