#pragma once

#include "Pixmap.h"

#include <span>
#include <string_view>

namespace app {

/// Draws the interface icons in white on transparent, so an image's colour tints them.
class IconArt {
public:
    static constexpr int kSize = 64;

    /// The icon names: "back", "close", "settings", "chat", "emoji", "sound", "music", "vibrate",
    /// "user", "lock", "plus", "check", "info", "history", "ring", "disc", "eye" and "eye_off".
    static std::span<const std::string_view> Names();
    /// The icon of that name; an unknown name gives an empty picture.
    static Pixmap Icon(std::string_view name);
};

} // namespace app
