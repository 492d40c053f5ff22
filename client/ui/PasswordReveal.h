#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <string>

namespace engine {
class Button;
class Image;
class InputField;
} // namespace engine

namespace client {

// A button that shows a password field's text in clear and hides it again, one press each;
// its picture shows what the next press does. The text is hidden again whenever the component
// goes inactive (the panel closes). Frame loop only.
class PasswordReveal : public engine::Component {
public:
    engine::Ref<engine::InputField> field;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> icon;
    std::string showSprite = "icon_eye";
    std::string hideSprite = "icon_eye_off";

    void Toggle();
    bool revealed() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Reveal(bool shown);
    engine::Subscription click_;
};

} // namespace client
