#include "client/scenes/SceneBuilder.h"

#include "client/services/UIClickSound.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace client {

engine::Color SceneBuilder::Hex(std::uint32_t rgb, float alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
            alpha};
}

engine::GameObject* SceneBuilder::Canvas(const std::string& name, int sortingOrder) {
    engine::GameObject* root = engine::GameObject::Create(name);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->referenceResolution = kReferenceResolution;
    canvas->matchWidthOrHeight = 0.5f;
    return root;
}

engine::GameObject* SceneBuilder::Panel(engine::GameObject* parent, const std::string& name,
                                        engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->rectTransform.SetSize(size.x, size.y);
    object->anchoredPosition(position);
    return object;
}

engine::Image* SceneBuilder::Background(engine::GameObject* parent, engine::Color colour,
                                        const std::string& sprite) {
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
                                   const std::string& text, int fontSize, engine::Color colour,
                                   engine::Vector2 position, engine::Vector2 size,
                                   engine::FontStyle style) {
    auto* label = Panel(parent, name, position, size)->AddComponent<engine::Label>(text);
    label->fontSize = fontSize;
    label->color = colour;
    label->fontStyle = style;
    return label;
}

engine::Button* SceneBuilder::Button(engine::GameObject* parent, const std::string& name,
                                     const std::string& caption, engine::Vector2 position,
                                     engine::Vector2 size, engine::Color colour) {
    engine::GameObject* object = Panel(parent, name, position, size);
    object->AddComponent<engine::Image>()->color = colour;
    auto* button = object->AddComponent<engine::Button>();
    object->AddComponent<UIClickSound>();
    Label(object, "Text", caption, 26, engine::Color::white(), {0, 0}, size,
          engine::FontStyle::Bold);
    return button;
}

} // namespace client
