#pragma once

#include "FrontEnd.h"

#include <memory>
#include <string>

namespace app {

/// A resizable SDL window with a renderer: hardware with vsync when the system has one, else
/// SDL's software renderer. It opens no larger than the screen's usable area.
class DesktopWindow final : public FrontEnd {
public:
    /// Opens the window; on failure returns nullptr and says why (no display, ...).
    static std::unique_ptr<DesktopWindow> Open(const std::string& title, int width, int height,
                                               std::string& error);
    ~DesktopWindow() override;

    SDL_Renderer* renderer() const override { return renderer_; }
    SDL_Window* window() const override { return window_; }
    void OutputSize(int& width, int& height) const override;
    float PixelsPerPoint() const override;
    void Present() override;
    /// True when presenting waits for the display's refresh.
    bool vsync() const { return vsync_; }

private:
    DesktopWindow() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
};

} // namespace app
