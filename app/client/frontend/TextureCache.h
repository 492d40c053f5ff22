#pragma once

#include "Pixmap.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace app {

/// Textures made on demand and kept while they are used: the software renderer draws fastest
/// when every picture is copied at its final size and colour, so each size and tint of a
/// picture is prepared once and then reused. Frame loop only.
class TextureCache {
public:
    TextureCache(SDL_Renderer* renderer, std::size_t budgetBytes)
        : renderer_(renderer), budgetBytes_(budgetBytes) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// Starts a frame: textures not used in the last frame go once the budget is exceeded.
    void BeginFrame();
    /// The texture under `key`, made by `draw` the first time; nullptr if SDL refuses it.
    SDL_Texture* Get(const std::string& key, const std::function<Pixmap()>& draw);
    std::size_t bytes() const { return bytes_; }

    /// A texture of the picture, in the pixel format SDL's blitters are fastest with.
    static SDL_Texture* Upload(SDL_Renderer* renderer, const Pixmap& picture);

private:
    struct Entry {
        SDL_Texture* texture;
        std::size_t bytes;
        std::uint64_t lastFrame;
    };
    SDL_Renderer* renderer_;
    std::size_t budgetBytes_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 0;
    std::unordered_map<std::string, Entry> entries_;
};

} // namespace app
