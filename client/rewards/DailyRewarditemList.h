#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {
class GameObject;
class Label;
} // namespace engine

namespace client {

/// One reward day of the rewards panel, set up in the scene: its number, the tick shown once
/// it is collected, and the label of its chips.
class DailyRewarditemList : public engine::Component {
public:
    std::int32_t day = 0;
    engine::Ref<engine::GameObject> tick;
    engine::Ref<engine::Label> amountText;

    void SetCollected(bool collected);
    /// Whole chips, or the amount with two decimals when it has hundredths.
    void SetAmount(double chips);
};

} // namespace client
