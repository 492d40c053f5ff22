#pragma once

#include "Pixmap.h"

#include <optional>
#include <string>

namespace app {

/// Reads and writes PNG files (RGBA, 8 bits a channel) through libpng.
struct PngFile {
    /// Writes `image` to `path`; on failure returns false and says why in `error`.
    static bool Write(const Pixmap& image, const std::string& path, std::string& error);
    /// Reads any PNG as RGBA; on failure returns nothing and says why in `error`.
    static std::optional<Pixmap> Read(const std::string& path, std::string& error);
};

} // namespace app
