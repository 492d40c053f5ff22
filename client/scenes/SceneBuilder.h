#pragma once

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector.h"
#include "engine/ui/Label.h"

#include <cstdint>
#include <string>

namespace engine {
class Image;
class Button;
} // namespace engine

namespace client {

/// Small helpers for scene builders: a screen canvas and the common widgets, laid out on the
/// 1280 x 720 reference screen (y up, anchored positions in canvas units).
class SceneBuilder {
public:
    static constexpr engine::Vector2 kReferenceResolution{1280, 720};

    /// 0xRRGGBB, opaque unless `alpha` says otherwise.
    static engine::Color Hex(std::uint32_t rgb, float alpha = 1.0f);
    /// A root object with a canvas that scales the reference screen to the window.
    static engine::GameObject* Canvas(const std::string& name, int sortingOrder = 0);
    /// An object of `size` at `position` from its parent's centre.
    static engine::GameObject* Panel(engine::GameObject* parent, const std::string& name,
                                     engine::Vector2 position, engine::Vector2 size);
    /// An image filling its parent.
    static engine::Image* Background(engine::GameObject* parent, engine::Color colour,
                                     const std::string& sprite = "");
    static engine::Image* Image(engine::GameObject* parent, const std::string& name,
                                const std::string& sprite, engine::Vector2 position,
                                engine::Vector2 size,
                                engine::Color colour = engine::Color::white());
    static engine::Label* Label(engine::GameObject* parent, const std::string& name,
                                const std::string& text, int fontSize, engine::Color colour,
                                engine::Vector2 position, engine::Vector2 size,
                                engine::FontStyle style = engine::FontStyle::Normal);
    /// A button with a picture (or a plain colour) and a centred caption.
    static engine::Button* Button(engine::GameObject* parent, const std::string& name,
                                  const std::string& caption, engine::Vector2 position,
                                  engine::Vector2 size, engine::Color colour);
};

} // namespace client
