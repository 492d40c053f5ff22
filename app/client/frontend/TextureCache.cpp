/*
 * Keeps SDL textures under string keys, drawing and uploading a picture only when its key is
 * missing. BeginFrame advances the frame counter that Get stamps on each entry it returns, and
 * those stamps decide what may be evicted, so it has to run before the frame's Get calls.
 */
#include "TextureCache.h"

#include <SDL.h>
#include <algorithm>
#include <vector>

namespace app {

TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries_)
        SDL_DestroyTexture(entry.texture);
}

SDL_Texture* TextureCache::Upload(SDL_Renderer* renderer, const Pixmap& picture) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                          std::max(1, picture.width()), std::max(1, picture.height()));
    if (!texture)
        return nullptr;
    if (!picture.empty()) {
        // Both formats take four bytes a pixel, so the source's pitch also fits the converted
        // copy.
        std::vector<std::uint8_t> argb(std::size_t(picture.pitch()) * picture.height());
        SDL_ConvertPixels(picture.width(), picture.height(), SDL_PIXELFORMAT_RGBA32, picture.data(),
                          picture.pitch(), SDL_PIXELFORMAT_ARGB8888, argb.data(), picture.pitch());
        SDL_UpdateTexture(texture, nullptr, argb.data(), picture.pitch());
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

void TextureCache::BeginFrame() {
    ++frame_;
    if (bytes_ <= budgetBytes_)
        return;
    // Oldest first, and never one the frame being drawn may still use.
    std::vector<std::pair<std::uint64_t, std::string>> old;
    // With frame_ now 10, an entry stamped 9 stays and one stamped 8 may go.
    for (const auto& [key, entry] : entries_)
        if (entry.lastFrame + 1 < frame_)
            old.emplace_back(entry.lastFrame, key);
    std::sort(old.begin(), old.end());
    for (const auto& [lastFrame, key] : old) {
        // Trimming to half the budget leaves room to grow, so the scan and sort do not recur every
        // frame.
        if (bytes_ <= budgetBytes_ / 2)
            break;
        auto it = entries_.find(key);
        bytes_ -= it->second.bytes;
        SDL_DestroyTexture(it->second.texture);
        entries_.erase(it);
    }
}

SDL_Texture* TextureCache::Get(const std::string& key, const std::function<Pixmap()>& draw) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        const Pixmap picture = draw();
        SDL_Texture* texture = Upload(renderer_, picture);
        // A failure is not stored, so the next Get for this key draws again.
        if (!texture)
            return nullptr;
        const std::size_t size = std::size_t(picture.pitch()) * picture.height();
        it = entries_.emplace(key, Entry{texture, size, frame_}).first;
        bytes_ += size;
    }
    it->second.lastFrame = frame_;
    return it->second.texture;
}

} // namespace app
