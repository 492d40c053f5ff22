#include "FrontEnd.h"

#include <SDL.h>

namespace app {

std::optional<Pixmap> FrontEnd::ReadFrame(std::string& error) const {
    int width = 0, height = 0;
    OutputSize(width, height);
    Pixmap frame(width, height);
    if (SDL_RenderReadPixels(renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, frame.data(),
                             frame.pitch()) != 0) {
        error = std::string("cannot read the frame back: ") + SDL_GetError();
        return std::nullopt;
    }
    // The frame is opaque; some renderers leave the alpha bytes undefined.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame.data()[(std::size_t(y) * width + x) * 4 + 3] = 255;
    return frame;
}

} // namespace app
