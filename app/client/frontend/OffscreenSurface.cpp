/*
 * Keeps a 32-bit ARGB surface in memory and an SDL software renderer that draws into it. The
 * surface is made first because it is the renderer's target. A failure at either step returns null
 * with SDL's reason in the error text.
 */
#include "OffscreenSurface.h"

#include <SDL.h>

namespace app {

std::unique_ptr<OffscreenSurface> OffscreenSurface::Create(int width, int height,
                                                           std::string& error) {
    std::unique_ptr<OffscreenSurface> self(new OffscreenSurface);
    self->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!self->surface_) {
        error = std::string("cannot create an off-screen surface: ") + SDL_GetError();
        return nullptr;
    }
    self->renderer_ = SDL_CreateSoftwareRenderer(self->surface_);
    if (!self->renderer_) {
        error = std::string("cannot create the software renderer: ") + SDL_GetError();
        return nullptr;
    }
    return self;
}

OffscreenSurface::~OffscreenSurface() {
    // The renderer goes before the surface it draws into. The null checks cover an object whose
    // creation stopped halfway.
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (surface_)
        SDL_FreeSurface(surface_);
}

void OffscreenSurface::OutputSize(int& width, int& height) const {
    width = surface_->w;
    height = surface_->h;
}

void OffscreenSurface::Present() {
    SDL_RenderPresent(renderer_);
}

} // namespace app
