#pragma once

#include "engine/ui/InputField.h"

#include <initializer_list>
#include <string>

namespace engine {
class Button;
class Form;
class GameObject;
class Label;
} // namespace engine

namespace client::login {

/// The pieces the login and sign-up panels are made of.
struct FormPieces {
    /// A text input of the form's width, `y` from the card's centre, taking at most `byteLimit`
    /// bytes, with its hidden fault line ("Fault").
    static engine::InputField* Field(engine::GameObject* parent, const std::string& name,
                                     const std::string& placeholder, float y,
                                     engine::InputField::ContentType type, int byteLimit);
    /// A password input with a button at its right end that shows the text in clear
    /// ("<name>/Reveal").
    static engine::InputField* PasswordField(engine::GameObject* parent, const std::string& name,
                                             const std::string& placeholder, float y,
                                             int byteLimit);
    /// The status line the form reports its errors on.
    static engine::Label* Status(engine::GameObject* parent, float y);
    /// A paper card with its title, `x` from the screen's centre.
    static engine::GameObject* Card(engine::GameObject* parent, const std::string& name, float x,
                                    const std::string& title);
    /// Makes the card a form: Tab goes through `fields` in this order, Return presses `submit`.
    static engine::Form* MakeForm(engine::GameObject* card,
                                  std::initializer_list<engine::InputField*> fields,
                                  engine::Button* submit);
};

} // namespace client::login
