/*
 * Makes the shared parts of the sign-in forms: cards, text inputs, password inputs with a reveal
 * button, the status line and the form that ties the inputs to a submit button. A panel starts
 * with Card, places the other pieces on it by their height from its centre, and calls MakeForm
 * last, when the inputs and the button exist. PasswordField builds on Field, so both kinds of
 * input get the same size, byte limit and fault line.
 */
#include "client/scenes/login/FormPieces.h"

#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/ui/PasswordReveal.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Form.h"
#include "engine/ui/Image.h"

namespace client::login {

using B = SceneBuilder;
using P = Palette;

namespace {
constexpr engine::Vector2 kFieldSize{460, 52};
constexpr float kRevealSize = 36;
} // namespace

engine::InputField* FormPieces::Field(engine::GameObject* parent, const std::string& name,
                                      const std::string& placeholder, float y,
                                      engine::InputField::ContentType type, int byteLimit) {
    // The input is 52 high, so its lower edge is at -26; the fault line, 4 high and centred at
    // -24, covers -26 to -22 along that edge.
    engine::GameObject* object = B::Panel(parent, name, {0, y}, kFieldSize);
    auto* field = object->AddComponent<engine::InputField>();
    field->placeholder = placeholder;
    field->contentType = type;
    field->byteLimit = byteLimit;
    // The line under a field at fault, shown by the form's FormStatus.
    B::Image(object, "Fault", "", {0, -24}, {460, 4}, P::kRed)->gameObject()->SetActive(false);
    return field;
}

engine::InputField* FormPieces::PasswordField(engine::GameObject* parent, const std::string& name,
                                              const std::string& placeholder, float y,
                                              int byteLimit) {
    engine::InputField* field =
        Field(parent, name, placeholder, y, engine::InputField::ContentType::Password, byteLimit);
    // The text stops short of the button at the right end.
    constexpr float kInset = 8;
    // Reserves 36 + 8 = 44 units. The input's right edge is at 230, so the text ends at 186, which
    // is also where the button begins: its centre is 230 - 8 - 18 = 204 and it spans 186 to 222.
    field->reservedRight = kRevealSize + kInset;
    engine::Image* icon = B::Image(field->gameObject(), "Reveal", "icon_eye",
                                   {kFieldSize.x / 2 - kInset - kRevealSize / 2, 0},
                                   {kRevealSize, kRevealSize}, P::kGrey);
    // The reveal component, the button and the icon share one object, so the picture itself is
    // what gets pressed.
    auto* reveal = icon->gameObject()->AddComponent<PasswordReveal>();
    reveal->field = field;
    reveal->button = icon->gameObject()->AddComponent<engine::Button>();
    reveal->icon = icon;
    return field;
}

engine::Label* FormPieces::Status(engine::GameObject* parent, float y) {
    return B::Label(parent, "Status", "", {.fontSize = 20, .colour = P::kRed}, {0, y}, {480, 44});
}

engine::GameObject* FormPieces::Card(engine::GameObject* parent, const std::string& name, float x,
                                     const std::string& title) {
    // Cards are 560 wide, so two of them at x -310 and 310 leave a gap of 60 between them.
    engine::GameObject* panel = B::Panel(parent, name, {x, -30}, {560, 580});
    B::Background(panel, P::kPaper);
    B::Label(panel, "Title", title,
             {.fontSize = 36, .colour = P::kRed, .fontStyle = engine::FontStyle::Bold}, {0, 245},
             {500, 56});
    return panel;
}

engine::Form* FormPieces::MakeForm(engine::GameObject* card,
                                   std::initializer_list<engine::InputField*> fields,
                                   engine::Button* submit) {
    auto* form = card->AddComponent<engine::Form>();
    // The fields are appended in the caller's order, and that order is the Tab order. A second
    // call for the same card would add another Form instead of replacing the first.
    for (engine::InputField* field : fields)
        form->fields.emplace_back(field);
    form->submitButton = submit;
    return form;
}

} // namespace client::login
