#pragma once

#include "engine/ui/Texture2D.h"

#include <optional>
#include <string>
#include <string_view>

namespace client {

// PNG through the distribution's libpng. Any thread; no state is shared between calls.
class DownloadPicturePng {
public:
    // Decodes to RGBA after checking the header against DownloadPictureLimits, or says why not
    // in `error`. Only the chunks that make up the pixels are read; every other one is skipped.
    static std::optional<engine::Texture2D> Decode(std::string_view bytes, std::string& error);
    // Empty when the picture is not valid or cannot be written (out of memory).
    static std::string Encode(const engine::Texture2D& picture);
};

} // namespace client
