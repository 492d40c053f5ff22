/*
 * Makes the lobby's labels, buttons and switches on top of SceneBuilder and ties the fixed texts
 * to the language service. Text, Button and Switch work in two steps: they build the widget with
 * the key's current text, then attach LocalizedText with the same key so that it follows later
 * changes. Value and NumberSwitch leave out the second step because what they show has no key.
 * Both kinds of switch share SwitchWith, which takes text that is already looked up.
 */
#include "client/scenes/lobby/LobbyPieces.h"

#include "client/services/Localization.h"
#include "client/services/LocalizedText.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace client::lobby {

using B = SceneBuilder;

engine::Label* LobbyPieces::Text(engine::GameObject* parent, const std::string& name,
                                 const std::string& key, const TextStyle& style,
                                 engine::Vector2 position, engine::Vector2 size) {
    engine::Label* label =
        B::Label(parent, name, Localization::GetString(key), style, position, size);
    // Without this the label would keep the language it was built in.
    LocalizedText::Attach(label->gameObject(), key);
    return label;
}

engine::Label* LobbyPieces::Value(engine::GameObject* parent, const std::string& name,
                                  const TextStyle& style, engine::Vector2 position,
                                  engine::Vector2 size) {
    return B::Label(parent, name, "", style, position, size);
}

engine::Button* LobbyPieces::Button(engine::GameObject* parent, const std::string& name,
                                    const std::string& key, engine::Vector2 position,
                                    engine::Vector2 size, engine::Color colour, int fontSize) {
    engine::Button* button =
        B::Button(parent, name, Localization::GetString(key), position, size, colour);
    // B::Button takes no font size, so it is set afterwards on the caption, found as the child
    // named "Text".
    if (auto* caption = button->gameObject()->FindChild("Text")->GetComponent<engine::Label>())
        caption->fontSize = fontSize;
    LocalizedText::Attach(button->gameObject(), key);
    return button;
}

namespace {

// `group` may be null, which leaves the toggle independent of others. The text is used as it
// stands; a caller with a language key attaches LocalizedText itself.
engine::Toggle* SwitchWith(engine::GameObject* parent, const std::string& name,
                           const std::string& text, engine::Vector2 position, float width,
                           engine::ToggleGroup* group, engine::Color colour) {
    constexpr float kHeight = 36, kBox = 34;
    engine::GameObject* object = B::Panel(parent, name, position, {width, kHeight});
    auto* toggle = object->AddComponent<engine::Toggle>();
    if (group != nullptr)
        toggle->group(group);
    // Leaves the left 34 units free for the box. With width 150 the label is 116 wide and centred
    // at 17, so it spans -41 to 75 of a panel that spans -75 to 75.
    B::Label(object, "Text", text,
             {.fontSize = 20, .colour = colour, .alignment = engine::TextAnchor::MiddleLeft},
             {kBox / 2, 0}, {width - kBox, kHeight});
    return toggle;
}

} // namespace

engine::Toggle* LobbyPieces::Switch(engine::GameObject* parent, const std::string& name,
                                    const std::string& key, engine::Vector2 position, float width,
                                    engine::ToggleGroup* group, engine::Color colour) {
    engine::Toggle* toggle =
        SwitchWith(parent, name, Localization::GetString(key), position, width, group, colour);
    LocalizedText::Attach(toggle->gameObject(), key);
    return toggle;
}

engine::Toggle* LobbyPieces::NumberSwitch(engine::GameObject* parent, const std::string& name,
                                          const std::string& text, engine::Vector2 position,
                                          float width, engine::ToggleGroup* group) {
    return SwitchWith(parent, name, text, position, width, group, Palette::kInk);
}

engine::ToggleGroup* LobbyPieces::Group(engine::GameObject* parent, const std::string& name) {
    // The switches need not be children of this object: they join through the pointer passed to
    // Switch or NumberSwitch, and may be placed under any parent.
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->rectTransform.Stretch();
    return object->AddComponent<engine::ToggleGroup>();
}

} // namespace client::lobby
