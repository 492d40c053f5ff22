/*
 * Draws a small avatar in memory and encodes it as PNG with libpng. A hash of the id picks the
 * background, so the same id and size give the same pixels.
 */
#include "server/social/DevPicture.h"

#include <png.h>

namespace server {

std::vector<std::uint8_t> DevPicture::Png(const std::string& id, int size) {
    // A 32-bit FNV-1a hash; it relies on unsigned multiplication wrapping around.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : id) {
        hash = (hash ^ c) * 16777619u;
    }
    // Each channel lies between 64 and 191, so the figure at 235 stays lighter than any
    // background.
    const std::uint8_t back[3] = {static_cast<std::uint8_t>(64 + (hash & 0x7F)),
                                  static_cast<std::uint8_t>(64 + ((hash >> 8) & 0x7F)),
                                  static_cast<std::uint8_t>(64 + ((hash >> 16) & 0x7F))};
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 3);
    // A head and shoulders in a light tone over the account's colour.
    const double head = size * 0.2, headY = size * 0.38, bodyY = size * 0.95;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = x - size / 2.0;
            const double hy = y - headY, by = y - bodyY;
            // Two circles. At size 100 the head spans rows 18 to 58 and the shoulders begin at row
            // 57, the lower part of their circle being cut off by the edge.
            const bool figure = dx * dx + hy * hy < head * head ||
                                dx * dx + by * by < (size * 0.38) * (size * 0.38);
            auto* pixel = &pixels[(static_cast<std::size_t>(y) * size + x) * 3];
            for (int c = 0; c < 3; ++c) {
                pixel[c] = figure ? static_cast<std::uint8_t>(235) : back[c];
            }
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t bytes = 0;
    // With a null buffer libpng only reports the size needed; the second call writes. A row stride
    // of 0 means tightly packed rows.
    if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, pixels.data(), 0, nullptr)) {
        return {};
    }
    std::vector<std::uint8_t> out(bytes);
    if (!png_image_write_to_memory(&image, out.data(), &bytes, 0, pixels.data(), 0, nullptr)) {
        return {};
    }
    out.resize(bytes);
    return out;
}

} // namespace server
