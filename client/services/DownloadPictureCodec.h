#pragma once

#include "engine/ui/Texture2D.h"

#include <optional>
#include <string>
#include <string_view>

namespace client {

// Turns downloaded bytes into pictures and pictures into PNG bytes, with the distribution's
// libpng and libjpeg-turbo. Any thread: the frame loop hands decoding to DownloadPictureDecode.
class DownloadPictureCodec {
public:
    // Decodes PNG or JPEG bytes, or says why not in `error`; sizes over DownloadPictureLimits
    // are refused from the header, before decoding.
    static std::optional<engine::Texture2D> Decode(std::string_view bytes, std::string& error);
    // Encodes as PNG; empty when the picture is not valid or memory ran out.
    static std::string EncodePng(const engine::Texture2D& picture);
};

} // namespace client
