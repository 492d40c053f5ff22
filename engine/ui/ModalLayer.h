#pragma once

#include "engine/core/Component.h"

#include <cstddef>
#include <vector>

namespace engine {

struct DrawItem;

// Marks a pop-up's root: while it is active it takes all input. Pointer hits reach only the
// pop-up, what it holds and what is drawn above it; keys and typed text reach only a field
// inside it, and Tab only its forms. Of several open pop-ups the one drawn on top counts.
class ModalLayer : public Component {
public:
    // The index in a draw list of the topmost active modal layer (0 when none is open): the
    // items before it take no input.
    static std::size_t InputFloor(const std::vector<DrawItem>& items);
};

} // namespace engine
