#include "DesktopWindow.h"

#include <SDL.h>
#include <algorithm>
#include <string>

namespace app {

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const std::string& title, int width, int height,
                                                   std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a display: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<DesktopWindow> self(new DesktopWindow);
    // Without a display SDL falls back to drivers that draw nowhere; a window nobody sees is
    // not what was asked for, unless SDL_VIDEODRIVER chose it.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "cannot open a display (no X11 or Wayland session found)";
        return nullptr;
    }
    // A window larger than the screen would hide its edges; it opens at most as large as the
    // part of the screen that windows may use.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        width = std::min(width, usable.w);
        height = std::min(height, usable.h);
    }
    self->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!self->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(self->window_, 480, 270);
    self->renderer_ =
        SDL_CreateRenderer(self->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (self->renderer_) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(self->renderer_, &info);
        self->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    } else {
        self->renderer_ = SDL_CreateRenderer(self->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!self->renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    return self;
}

DesktopWindow::~DesktopWindow() {
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void DesktopWindow::OutputSize(int& width, int& height) const {
    SDL_GetRendererOutputSize(renderer_, &width, &height);
}

float DesktopWindow::PixelsPerPoint() const {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    return w > 0 ? float(pw) / float(w) : 1.0f;
}

void DesktopWindow::Present() {
    SDL_RenderPresent(renderer_);
}

} // namespace app
