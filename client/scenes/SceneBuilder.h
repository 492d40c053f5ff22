#pragma once

#include "client/scenes/TextStyle.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Vector.h"
#include "engine/ui/Label.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Image;
class Button;
} // namespace engine

namespace client {

class TabStrip;

/// Small helpers for scene builders: a screen canvas, the common widgets, tabs and row
/// templates, laid out on the 1280 x 720 reference screen (y up, anchored positions in canvas
/// units). The whole reference screen shows in every window, scaled to fit; a window of
/// another shape shows more canvas along its longer side.
class SceneBuilder {
public:
    static constexpr engine::Vector2 kReferenceResolution{1280, 720};
    /// What every layout keeps clear: widgets stay this far inside the reference screen's
    /// edges, and this far inside the panel (an object with a picture) that holds them, unless
    /// they fill it.
    static constexpr float kScreenMargin = 16;
    static constexpr float kPanelMargin = 8;

    /// How Tabs lays out a strip: the tab buttons side by side along the top, the panels below.
    struct TabsLayout {
        engine::Vector2 buttonSize;
        engine::Vector2 bodySize;
        engine::Color buttonColour;
    };

    /// 0xRRGGBB, opaque unless `alpha` says otherwise.
    static constexpr engine::Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
    }
    /// A root object with a canvas that scales the reference screen to the window.
    static engine::GameObject* Canvas(const std::string& name, int sortingOrder = 0);
    /// An object of `size` at `position` from its parent's centre.
    static engine::GameObject* Panel(engine::GameObject* parent, const std::string& name,
                                     engine::Vector2 position, engine::Vector2 size);
    /// A black layer of `alpha` filling its parent, for a pop-up: dims what is behind the box
    /// and takes all input while it is shown (an engine::ModalLayer).
    static engine::GameObject* Shade(engine::GameObject* parent, const std::string& name,
                                     float alpha);
    /// An image filling its parent.
    static engine::Image* Background(engine::GameObject* parent, engine::Color colour,
                                     const std::string& sprite = "");
    static engine::Image* Image(engine::GameObject* parent, const std::string& name,
                                const std::string& sprite, engine::Vector2 position,
                                engine::Vector2 size,
                                engine::Color colour = engine::Color::white());
    static engine::Label* Label(engine::GameObject* parent, const std::string& name,
                                const std::string& text, const TextStyle& style,
                                engine::Vector2 position, engine::Vector2 size);
    /// A button with a picture (or a plain colour) and a centred caption.
    static engine::Button* Button(engine::GameObject* parent, const std::string& name,
                                  const std::string& caption, engine::Vector2 position,
                                  engine::Vector2 size, engine::Color colour);
    /// A button named "Close" that hides `panel` when clicked.
    static engine::Button* CloseButton(engine::GameObject* parent, engine::GameObject* panel,
                                       const std::string& caption, engine::Vector2 position);
    /// A tab strip at `position`: one button per caption ("<name>/Buttons/<caption>") and one
    /// empty panel each ("<name>/Panels/<caption>", filling the body) for the scene to fill;
    /// the first tab is shown.
    static TabStrip* Tabs(engine::GameObject* parent, const std::string& name,
                          const std::vector<std::string>& captions, engine::Vector2 position,
                          const TabsLayout& layout);
    /// A template of a list row: each copy is an object of `size` carrying T, to which `fill`
    /// adds the row's widgets and sets T's fields.
    template <class T>
    static engine::Template<T> RowTemplate(std::string name, engine::Vector2 size,
                                           std::function<void(engine::GameObject&, T&)> fill) {
        return engine::Template<T>(std::move(name),
                                   [size, fill = std::move(fill)](engine::GameObject& root) {
                                       root.rectTransform.SetSize(size.x, size.y);
                                       fill(root, *root.AddComponent<T>());
                                   });
    }
};

} // namespace client
