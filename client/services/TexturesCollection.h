#pragma once

#include "engine/ui/Texture2D.h"

#include <memory>
#include <string>

namespace client {

// A picture in memory, shared by everyone who shows it.
using Texture = std::shared_ptr<const engine::Texture2D>;

// Shared one-pixel pictures, each made on first use. Frame loop only.
class TexturesCollection {
public:
    static Texture whiteTexture();
    static Texture blackTexture();
    // Black with alpha 0.
    static Texture transparentTexture();
    // The sprite name (engine::Sprites) of the whole transparent texture.
    static const std::string& transparentSprite();
};

} // namespace client
