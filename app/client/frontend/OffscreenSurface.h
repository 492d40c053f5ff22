#pragma once

#include "FrontEnd.h"

#include <memory>
#include <string>

struct SDL_Surface;

namespace app {

/// A surface in memory drawn by SDL's software renderer: the headless front end, and the
/// benchmark's.
class OffscreenSurface final : public FrontEnd {
public:
    static std::unique_ptr<OffscreenSurface> Create(int width, int height, std::string& error);
    ~OffscreenSurface() override;

    SDL_Renderer* renderer() const override { return renderer_; }
    SDL_Window* window() const override { return nullptr; }
    void OutputSize(int& width, int& height) const override;
    float PixelsPerPoint() const override { return 1.0f; }
    void Present() override;

private:
    OffscreenSurface() = default;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

} // namespace app
