#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector.h"

#include <string>

namespace engine {
class GameObject;
}

namespace client::lobby {

/// A scrolled list of rows, `pitch` apart, on a well of `colour`: the viewport (a ScrollRect
/// that only keeps the rows in view active, client/ui CulledListView) and its content, which
/// is returned: the list container whose first child the caller adds.
struct ScrolledList {
    static engine::GameObject* Build(engine::GameObject* parent, const std::string& name,
                                     engine::Vector2 position, engine::Vector2 size, float pitch,
                                     engine::Color colour);
};

} // namespace client::lobby
