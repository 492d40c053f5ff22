#pragma once

#include "engine/ui/Texture2D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The process-wide store of pictures by sprite name: what `Image::sprite = name` shows. The
// app's generated pictures, downloads and code-made textures all register here; renderers
// upload from here. Emptied whenever an Engine is created or destroyed. Frame loop only.
//
// Each registration gets a generation number that never repeats in the process (not even
// across engines), so a renderer re-uploads a name whenever its generation differs from the
// one it uploaded, and drops it when Find returns null.
class Sprites {
public:
    // Makes `texture` the sprite `name`, replacing an earlier one. An empty name, a null or an
    // invalid texture is refused with an error (false) and the store is left as it was.
    static bool Register(std::string name, std::shared_ptr<const Texture2D> texture);
    // The picture of that name, or null.
    static std::shared_ptr<const Texture2D> Find(std::string_view name);
    // Forgets the sprite; false if there was none.
    static bool Remove(std::string_view name);
    // The generation of the name's current picture; 0 when it has none.
    static std::uint64_t generation(std::string_view name);
    // Moves on with every Register, Remove and reset, so a renderer looks for changes only then.
    static std::uint64_t revision();
    // Every registered name, sorted.
    static std::vector<std::string> names();
};

} // namespace engine
