#include "client/scenes/login/FormPieces.h"

#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace client::login {

using B = SceneBuilder;
using P = Palette;

engine::InputField* FormPieces::Field(engine::GameObject* parent, const std::string& name,
                                      const std::string& placeholder, float y,
                                      engine::InputField::ContentType type) {
    engine::GameObject* object = B::Panel(parent, name, {0, y}, {460, 52});
    auto* field = object->AddComponent<engine::InputField>();
    field->placeholder = placeholder;
    field->contentType = type;
    field->characterLimit = 64;
    // The line under a field at fault, shown by the form's FormStatus.
    B::Image(object, "Fault", "", {0, -24}, {460, 4}, P::kRed)->gameObject()->SetActive(false);
    return field;
}

engine::Label* FormPieces::Status(engine::GameObject* parent, float y) {
    return B::Label(parent, "Status", "", {.fontSize = 20, .colour = P::kRed}, {0, y}, {480, 44});
}

engine::GameObject* FormPieces::Card(engine::GameObject* parent, const std::string& name, float x,
                                     const std::string& title) {
    engine::GameObject* panel = B::Panel(parent, name, {x, -30}, {560, 580});
    B::Background(panel, P::kPaper);
    B::Label(panel, "Title", title,
             {.fontSize = 36, .colour = P::kRed, .fontStyle = engine::FontStyle::Bold}, {0, 245},
             {500, 56});
    return panel;
}

} // namespace client::login
