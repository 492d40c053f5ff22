#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

// Something drawn in its object's rect: a colour and whether it takes pointer hits.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
};

} // namespace engine
