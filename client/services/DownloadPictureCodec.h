#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace client {

// Straight-alpha RGBA pixels, rows top to bottom.
struct DownloadPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Turns downloaded bytes into pixels and pixels into PNG bytes (stb, from the distribution).
class DownloadPictureCodec {
public:
    // Decodes PNG or JPEG bytes, or says why not in `error`.
    static std::optional<DownloadPicture> Decode(std::string_view bytes, std::string& error);
    // Encodes as PNG; empty when the picture has no pixels.
    static std::string EncodePng(const DownloadPicture& picture);
};

} // namespace client
