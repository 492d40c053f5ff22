/*
 * Builds the sign-in card and wires its widgets into the Login component that sits on it. The
 * inputs are stored in Login first; the placeholders, the FormStatus and the Form then read them
 * back from there, so those steps must follow the assignments. The captions given here are English
 * starting texts. The caller gets the Login back, which lets it share widgets such as the
 * remember-me toggle.
 */
#include "client/scenes/login/LoginPanel.h"

#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/login/FieldLimits.h"
#include "client/scenes/login/FormPieces.h"
#include "client/services/LocalizedPlaceholder.h"
#include "client/signin/FormStatus.h"
#include "client/signin/Login.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace client::login {

Login* LoginPanel::Build(engine::GameObject* canvas) {
    using B = SceneBuilder;
    using F = FormPieces;
    using Type = engine::InputField::ContentType;
    engine::GameObject* panel = F::Card(canvas, "LoginPanel", -310, "Sign in");
    auto* login = panel->AddComponent<Login>();
    login->usernamText =
        F::Field(panel, "Username", "User name", 160, Type::Standard, FieldLimits::kUserName);
    login->passwordText =
        F::PasswordField(panel, "Password", "Password", 90, FieldLimits::kPassword);
    // The box spans -231 to -199, in line with the left edge of the inputs at -230, and its label
    // starts at -60 - 130 = -190.
    engine::GameObject* remember = B::Panel(panel, "RememberMe", {-215, 30}, {32, 32});
    login->rememberMeToggle = remember->AddComponent<engine::Toggle>();
    B::Label(panel, "RememberMeLabel", "Remember me",
             {.fontSize = 22, .colour = Palette::kInk, .alignment = engine::TextAnchor::MiddleLeft},
             {-60, 30}, {260, 36});
    LocalizedPlaceholder::Attach(login->usernamText.get(), "login_username");
    LocalizedPlaceholder::Attach(login->passwordText.get(), "login_password");
    login->toastText = F::Status(panel, -30);
    auto* status = panel->AddComponent<FormStatus>();
    // Login and FormStatus refer to the same label, so both write to one status line.
    status->statusText = login->toastText;
    status->fields = {login->usernamText, login->passwordText};
    login->loginButton =
        B::Button(panel, "LoginButton", "Sign in", {0, -100}, {460, 60}, Palette::kRed);
    login->facebookButton = B::Button(panel, "FacebookButton", "Continue with Facebook", {0, -180},
                                      {460, 60}, B::Hex(0x1877F2));
    B::Label(panel, "Hint", "New here? Create an account on the right.",
             {.fontSize = 20, .colour = B::Hex(0x6B6B6B)}, {0, -245}, {500, 36});
    // The form comes last because it needs the sign-in button as well as both inputs.
    F::MakeForm(panel, {login->usernamText.get(), login->passwordText.get()},
                login->loginButton.get());
    return login;
}

} // namespace client::login
