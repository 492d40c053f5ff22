#pragma once

#include "Pixmap.h"

namespace app {

/// The table's emoji, numbered 1 to kCount as the chat sends them: faces, a heart and a star.
class EmojiArt {
public:
    static constexpr int kCount = 12;
    static constexpr int kSize = 96;

    /// Emoji `number`; a number outside 1..kCount gives an empty picture.
    static Pixmap Emoji(int number);
};

} // namespace app
