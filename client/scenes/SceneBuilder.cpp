/*
 * Builds the objects and components that scenes are made of, so a scene's own code is mostly
 * names, positions and sizes. Panel is the base: images, labels, buttons and tab strips all start
 * from the plain sized object it makes, while layers that fill their parent are created directly
 * and stretched. Nothing is kept between calls; each helper attaches its object to the parent and
 * returns a pointer for further setup. Call order matters, because children are drawn in the order
 * they are added.
 */
#include "client/scenes/SceneBuilder.h"

#include "client/scenes/Palette.h"
#include "client/services/UIClickSound.h"
#include "client/ui/ClickAction.h"
#include "client/ui/TabStrip.h"
#include "engine/core/BuildScope.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalLayer.h"

namespace client {

engine::GameObject* SceneBuilder::Canvas(const std::string& name, int sortingOrder) {
    engine::GameObject* root = engine::GameObject::Create(name);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->referenceResolution = kReferenceResolution;
    // Expand never makes the canvas smaller than the reference: a 1920 x 720 window keeps scale 1
    // and gets a canvas 1920 wide, and a 1024 x 768 window scales by 0.8 and gets one of 1280 x
    // 960.
    canvas->screenMatchMode = engine::Canvas::ScreenMatchMode::Expand;
    return root;
}

engine::GameObject* SceneBuilder::Panel(engine::GameObject* parent, const std::string& name,
                                        engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->rectTransform.SetSize(size.x, size.y);
    object->anchoredPosition(position);
    return object;
}

engine::GameObject* SceneBuilder::Shade(engine::GameObject* parent, const std::string& name,
                                        float alpha) {
    engine::GameObject* shade = engine::GameObject::Create(name, parent);
    shade->rectTransform.Stretch();
    shade->AddComponent<engine::Image>()->color = Hex(0x000000, alpha);
    // The modal layer is what takes the input; the image only dims. Whatever must stay clickable
    // in the pop-up belongs under this object.
    shade->AddComponent<engine::ModalLayer>();
    return shade;
}

engine::Image* SceneBuilder::Background(engine::GameObject* parent, engine::Color colour,
                                        const std::string& sprite) {
    // Add the background before the parent's other widgets, since as a later child it would be
    // drawn over them.
    engine::GameObject* object = engine::GameObject::Create("Background", parent);
    object->rectTransform.Stretch();
    auto* image = object->AddComponent<engine::Image>(sprite);
    image->color = colour;
    return image;
}

engine::Image* SceneBuilder::Image(engine::GameObject* parent, const std::string& name,
                                   const std::string& sprite, engine::Vector2 position,
                                   engine::Vector2 size, engine::Color colour) {
    auto* image = Panel(parent, name, position, size)->AddComponent<engine::Image>(sprite);
    image->color = colour;
    return image;
}

engine::Label* SceneBuilder::Label(engine::GameObject* parent, const std::string& name,
                                   const std::string& text, const TextStyle& style,
                                   engine::Vector2 position, engine::Vector2 size) {
    auto* label = Panel(parent, name, position, size)->AddComponent<engine::Label>(text);
    label->fontSize = style.fontSize;
    label->color = style.colour;
    label->fontStyle = style.fontStyle;
    label->alignment = style.alignment;
    return label;
}

engine::Button* SceneBuilder::Button(engine::GameObject* parent, const std::string& name,
                                     const std::string& caption, engine::Vector2 position,
                                     engine::Vector2 size, engine::Color colour) {
    engine::GameObject* object = Panel(parent, name, position, size);
    object->AddComponent<engine::Image>()->color = colour;
    auto* button = object->AddComponent<engine::Button>();
    object->AddComponent<UIClickSound>();
    // The caption's label is as large as the button, and the style's default alignment centres the
    // text in it. It is a child named "Text", so code that looks for the caption must go through
    // the button's object.
    Label(object, "Text", caption, {.fontSize = 26, .fontStyle = engine::FontStyle::Bold}, {0, 0},
          size);
    return button;
}

engine::Button* SceneBuilder::CloseButton(engine::GameObject* parent, engine::GameObject* panel,
                                          const std::string& caption, engine::Vector2 position) {
    engine::Button* button = Button(parent, "Close", caption, position, {200, 56}, Palette::kGrey);
    // The action holds a Ref and tests it at each click, so a click after the panel has been
    // destroyed does nothing. The panel need not be the button's parent; pop-ups pass their shade.
    ClickAction::Attach(button, [target = engine::Ref<engine::GameObject>(panel)] {
        if (target)
            target->SetActive(false);
    });
    return button;
}

TabStrip* SceneBuilder::Tabs(engine::GameObject* parent, const std::string& name,
                             const std::vector<std::string>& captions, engine::Vector2 position,
                             const TabsLayout& layout) {
    // The strip wakes once its tabs are listed, whether or not a builder's scope is open.
    engine::BuildScope scope;
    const engine::Vector2 button = layout.buttonSize, body = layout.bodySize;
    // The root is as tall as the button row and the body together, and each part is shifted by
    // half the other's height. With buttons 40 high and a body of 300, the root is 340 high, the
    // row is centred at y 150 (130 to 170) and the body at -20 (-170 to 130), so they meet without
    // a gap.
    engine::GameObject* root = Panel(parent, name, position, {body.x, button.y + body.y});
    auto* strip = root->AddComponent<TabStrip>();
    engine::GameObject* buttons = Panel(root, "Buttons", {0, body.y / 2}, {body.x, button.y});
    engine::GameObject* panels = Panel(root, "Panels", {0, -button.y / 2}, body);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        // Buttons start flush with the body's left edge: for a body 600 wide and buttons 120 wide,
        // the centres are -240, -120, 0 and so on. They do not shrink or wrap, so a sixth would
        // run 120 past the right edge.
        const float x = -body.x / 2 + button.x * (static_cast<float>(i) + 0.5f);
        engine::Button* tab =
            Button(buttons, captions[i], captions[i], {x, 0}, button, layout.buttonColour);
        engine::GameObject* panel = engine::GameObject::Create(captions[i], panels);
        panel->rectTransform.Stretch();
        // Button and panel are stored as a pair, in caption order. The caption also names both
        // objects, so equal captions would give two tabs the same path.
        strip->tabs.push_back({tab, panel});
    }
    return strip;
}

} // namespace client
