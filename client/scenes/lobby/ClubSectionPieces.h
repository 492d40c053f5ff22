#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/ui/InputField.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
} // namespace engine

namespace client {
class MenuManager;
}

namespace client::lobby {

// Runs an action each time its section is shown: the club screens ask the server for what
// they show when the player opens them. Frame loop only.
class SectionOpened : public engine::Component {
public:
    std::function<void()> action;

    static SectionOpened* Attach(engine::GameObject* section, std::function<void()> action);

protected:
    void OnEnable() override;
};

// On a club form's section: a form hides itself once the server accepted it, and then the
// lobby goes back to the club's tables, the form ready for the next time. Frame loop only.
class FormSectionReturn : public engine::Component {
public:
    engine::Ref<engine::GameObject> form;
    engine::Ref<MenuManager> menu;

protected:
    void Update() override;
};

// The pieces the club screens are made of.
struct ClubSectionPieces {
    // A label of `labelKey` at the left of `y` and a text input beside it, `width` wide.
    static engine::InputField* Field(engine::GameObject* body, const std::string& name,
                                     const std::string& labelKey, float y,
                                     engine::InputField::ContentType type, int byteLimit,
                                     float width = 460);
    // A note of `key` across the body at `y`.
    static void Note(engine::GameObject* body, const std::string& key, float y);
};

} // namespace client::lobby
