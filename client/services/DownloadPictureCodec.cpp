#include "DownloadPictureCodec.h"

#include <climits>
#include <cstring>
#include <stb_image.h>
#include <stb_image_write.h>

namespace client {

namespace {

// Larger pictures are refused before decoding, so a hostile header cannot ask for gigabytes.
constexpr long long kMaxPixels = 16LL * 1024 * 1024;

bool IsPng(std::string_view bytes) {
    return bytes.substr(0, 8) == "\x89PNG\r\n\x1a\n";
}
bool IsJpeg(std::string_view bytes) {
    return bytes.substr(0, 3) == "\xff\xd8\xff";
}

} // namespace

std::optional<engine::Texture2D> DownloadPictureCodec::Decode(std::string_view bytes,
                                                              std::string& error) {
    if (!IsPng(bytes) && !IsJpeg(bytes)) {
        error = "the picture is neither PNG nor JPEG";
        return std::nullopt;
    }
    if (bytes.size() > std::size_t(INT_MAX)) {
        error = "the picture is too large";
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, int(bytes.size()), &width, &height, &channels)) {
        error = std::string("the picture cannot be read: ") + stbi_failure_reason();
        return std::nullopt;
    }
    if (width <= 0 || height <= 0 || (long long)width * height > kMaxPixels) {
        error = "the picture is " + std::to_string(width) + "x" + std::to_string(height) +
                " pixels, more than can be shown";
        return std::nullopt;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, int(bytes.size()), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        error = std::string("the picture cannot be decoded: ") + stbi_failure_reason();
        return std::nullopt;
    }
    engine::Texture2D picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.assign(pixels, pixels + std::size_t(width) * height * 4);
    stbi_image_free(pixels);
    return picture;
}

std::string DownloadPictureCodec::EncodePng(const engine::Texture2D& picture) {
    std::string png;
    if (!picture.valid())
        return png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       std::size_t(size));
        },
        &png, picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4);
    return png;
}

} // namespace client
