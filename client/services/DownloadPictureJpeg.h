#pragma once

#include "engine/ui/Texture2D.h"

#include <optional>
#include <string>
#include <string_view>

namespace client {

// JPEG through the distribution's libjpeg-turbo (its TurboJPEG interface, which reports errors
// as values). Any thread; no state is shared between calls.
class DownloadPictureJpeg {
public:
    // Decodes to RGBA after checking the header against DownloadPictureLimits, or says why not
    // in `error`. Anything libjpeg would only warn about (data cut short, corrupt entropy data)
    // refuses the picture, and so do progressive pictures of absurdly many scans.
    static std::optional<engine::Texture2D> Decode(std::string_view bytes, std::string& error);
};

} // namespace client
