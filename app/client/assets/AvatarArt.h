#pragma once

#include "Pixmap.h"

namespace app {

/// Draws the player pictures: a head and shoulders on a coloured disc, one colour each.
class AvatarArt {
public:
    static constexpr int kSize = 128;
    static constexpr int kCount = 8;

    static Pixmap Avatar(int index);
};

} // namespace app
