#pragma once

#include "Pixmap.h"

#include <optional>
#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace app {

/// Where frames are drawn: a desktop window or an off-screen surface.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    virtual SDL_Renderer* renderer() const = 0;
    /// The window, or nullptr off-screen.
    virtual SDL_Window* window() const = 0;
    /// Drawing size in pixels.
    virtual void OutputSize(int& width, int& height) const = 0;
    /// Drawing pixels per window coordinate.
    virtual float PixelsPerPoint() const = 0;
    /// Shows the frame just drawn.
    virtual void Present() = 0;
    /// Reads back the frame just drawn (before Present).
    std::optional<Pixmap> ReadFrame(std::string& error) const;
};

} // namespace app
