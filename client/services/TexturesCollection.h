#pragma once

#include "DownloadPictureCodec.h"

#include <memory>
#include <string>
#include <string_view>

namespace client {

// A picture in memory, shared by everyone who shows it.
using Texture = std::shared_ptr<const DownloadPicture>;

// Shared one-pixel pictures, each made on first use, and the store of pictures made at run time
// (downloads) under the names an engine::Image shows as its sprite. The store is emptied with
// the engine. Frame loop only.
class TexturesCollection {
public:
    static Texture whiteTexture();
    static Texture blackTexture();
    // Black with alpha 0.
    static Texture transparentTexture();
    // The sprite name of the whole transparent texture.
    static const std::string& transparentSprite();

    // Makes `texture` drawable as the sprite `name` (replacing an earlier one of that name).
    static void Register(const std::string& name, Texture texture);
    // The picture of a sprite name, or null.
    static Texture Find(std::string_view name);
    // Counts every Register, so a renderer knows when to upload again.
    static unsigned long long revision();
};

} // namespace client
