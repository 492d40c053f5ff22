/*
 * Builds one-pixel RGBA pictures and keeps one of them under a fixed name in the engine's sprite
 * store. The texture getters hold their picture in a function-local static, so repeated calls
 * share it, and the sprite getter puts that same picture back when the store no longer knows the
 * name.
 */
#include "TexturesCollection.h"

#include "engine/ui/Sprites.h"

namespace client {

namespace {

Texture OnePixel(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    auto picture = std::make_shared<engine::Texture2D>();
    picture->width = 1;
    picture->height = 1;
    picture->rgba = {r, g, b, a};
    return picture;
}

} // namespace

Texture TexturesCollection::whiteTexture() {
    static const Texture texture = OnePixel(255, 255, 255, 255);
    return texture;
}

Texture TexturesCollection::blackTexture() {
    static const Texture texture = OnePixel(0, 0, 0, 255);
    return texture;
}

Texture TexturesCollection::transparentTexture() {
    static const Texture texture = OnePixel(0, 0, 0, 0);
    return texture;
}

// The sprite store is emptied with every engine, so the name is registered again when missing.
const std::string& TexturesCollection::transparentSprite() {
    static const std::string name = "TexturesCollection/transparent";
    if (!engine::Sprites::Find(name))
        engine::Sprites::Register(name, transparentTexture());
    return name;
}

} // namespace client
