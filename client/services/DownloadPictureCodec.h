#pragma once

#include "engine/ui/Texture2D.h"

#include <optional>
#include <string>
#include <string_view>

namespace client {

// Turns downloaded bytes into pictures and pictures into PNG bytes (stb, from the distribution).
class DownloadPictureCodec {
public:
    // Decodes PNG or JPEG bytes, or says why not in `error`.
    static std::optional<engine::Texture2D> Decode(std::string_view bytes, std::string& error);
    // Encodes as PNG; empty when the picture is not valid.
    static std::string EncodePng(const engine::Texture2D& picture);
};

} // namespace client
