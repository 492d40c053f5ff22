#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticEvent.h"
#include "engine/core/Subscription.h"

#include <cstdint>

namespace engine {
class Button;
}

namespace client {

// An emoji of the picker; a press raises `OnEmojiClick` with the item. Frame loop only.
class EmojiItemList : public engine::Component {
public:
    std::int32_t number = 0;
    engine::Ref<engine::Button> emojiButton;

    static engine::StaticEvent<EmojiItemList&> OnEmojiClick;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription click_;
};

} // namespace client
