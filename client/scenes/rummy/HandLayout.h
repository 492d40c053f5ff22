#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace client::rummy {

/// Lays the hand out each frame: the groups left to right with a gap, centred, each group's
/// cards overlapping so that every card's corner shows. A group's rectangle covers its cards, so
/// a card dropped on its free space joins it.
class HandLayout : public engine::Component {
public:
    static constexpr engine::Vector2 kCardSize{84, 118};
    static constexpr float kStep = 36;
    static constexpr float kGroupGap = 26;

protected:
    void LateUpdate() override;
};

} // namespace client::rummy
