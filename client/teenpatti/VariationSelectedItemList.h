#pragma once

#include "client/teenpatti/VariationType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

namespace engine {
class Button;
}

namespace client {

class GameManager;

// One button of the variation panel: picks its variation for the hand. Frame loop only.
class VariationSelectedItemList : public engine::Component {
public:
    VariationType type = VariationType::None;
    engine::Ref<engine::Button> button;
    engine::Ref<GameManager> gameManager;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription click_;
};

} // namespace client
