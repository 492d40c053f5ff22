#pragma once

#include "engine/ui/InputField.h"

#include <string>

namespace engine {
class GameObject;
class Label;
} // namespace engine

namespace client::login {

/// The pieces the login and sign-up panels are made of.
struct FormPieces {
    /// A text input of the form's width, `y` from the card's centre, with its hidden fault
    /// line ("Fault").
    static engine::InputField* Field(engine::GameObject* parent, const std::string& name,
                                     const std::string& placeholder, float y,
                                     engine::InputField::ContentType type);
    /// The status line the form reports its errors on.
    static engine::Label* Status(engine::GameObject* parent, float y);
    /// A paper card with its title, `x` from the screen's centre.
    static engine::GameObject* Card(engine::GameObject* parent, const std::string& name, float x,
                                    const std::string& title);
};

} // namespace client::login
