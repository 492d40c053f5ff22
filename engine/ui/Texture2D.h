#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A picture made at run time (downloaded, generated): straight (not premultiplied) RGBA, 8 bits
// a channel, rows top to bottom, width * height * 4 bytes.
struct Texture2D {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // True when the sizes are positive and the bytes match them.
    bool valid() const {
        return width > 0 && height > 0 &&
               rgba.size() ==
                   static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
};

} // namespace engine
