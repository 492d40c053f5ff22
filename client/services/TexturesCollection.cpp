#include "TexturesCollection.h"

#include "engine/core/ProcessState.h"

#include <map>

namespace client {

namespace {

struct Store {
    std::map<std::string, Texture, std::less<>> sprites;
    unsigned long long revision = 0;
};

Store& store() {
    static Store s;
    static const bool registered = [] {
        engine::ProcessState::Register(&s, [] { s = Store{}; });
        return true;
    }();
    (void)registered;
    return s;
}

Texture OnePixel(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    auto picture = std::make_shared<DownloadPicture>();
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

const std::string& TexturesCollection::transparentSprite() {
    static const std::string name = "TexturesCollection/transparent";
    if (!Find(name))
        Register(name, transparentTexture());
    return name;
}

void TexturesCollection::Register(const std::string& name, Texture texture) {
    store().sprites[name] = std::move(texture);
    ++store().revision;
}

Texture TexturesCollection::Find(std::string_view name) {
    auto it = store().sprites.find(name);
    return it == store().sprites.end() ? nullptr : it->second;
}

unsigned long long TexturesCollection::revision() {
    return store().revision;
}

} // namespace client
