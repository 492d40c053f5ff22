#pragma once

#include "engine/ui/Texture2D.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes pictures as PNG (RGBA, 8 bits a channel) without a compression library: the image
// data goes into stored deflate blocks, so files are about as big as the pixels. Meant for
// small pictures (test captures); front ends with libpng at hand may write their own.
class PngWriter {
public:
    // The PNG file's bytes; empty for an invalid texture.
    static std::vector<std::uint8_t> Encode(const Texture2D& picture);
    // Writes the file through a temporary next to it, so nobody sees half a file. On failure
    // returns false and says why in `error`.
    static bool Write(const Texture2D& picture, const std::string& path, std::string& error);
};

} // namespace engine
