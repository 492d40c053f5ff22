/*
 * Moves pictures between Pixmap and PNG files with libpng's simplified interface, whose
 * `png_image` carries the size, the format and the error message. Both directions use the RGBA
 * format, which matches Pixmap's bytes, so libpng works directly on its buffer.
 */
#include "PngFile.h"

#include <cstdio>
#include <png.h>

namespace app {

bool PngFile::Write(const Pixmap& image, const std::string& path, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width());
    png.height = png_uint_32(image.height());
    png.format = PNG_FORMAT_RGBA;
    const std::string tmp = path + ".part";
    if (!png_image_write_to_file(&png, tmp.c_str(), 0, image.data(), image.pitch(), nullptr)) {
        error = "cannot write " + path + ": " + png.message;
        // A failed write removes its partial file and leaves the picture at `path` untouched.
        std::remove(tmp.c_str());
        return false;
    }
    // Renamed into place, so a reader never sees half a picture.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path;
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

std::optional<Pixmap> PngFile::Read(const std::string& path, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    // This step reads only the header, which gives the size needed to allocate the Pixmap.
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = "cannot read " + path + ": " + png.message;
        return std::nullopt;
    }
    // Must be set between the two read steps: it makes libpng convert grey, palette or 16-bit
    // pictures to four bytes a pixel, the size the buffer has.
    png.format = PNG_FORMAT_RGBA;
    Pixmap image(int(png.width), int(png.height));
    if (!png_image_finish_read(&png, nullptr, image.data(), image.pitch(), nullptr)) {
        error = "cannot decode " + path + ": " + png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

} // namespace app
