#include "client/scenes/login/SignUpPanel.h"

#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/login/FormPieces.h"
#include "client/services/LocalizedPlaceholder.h"
#include "client/signin/FormStatus.h"
#include "client/signin/SignUp.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace client::login {

void SignUpPanel::Build(engine::GameObject* canvas) {
    using F = FormPieces;
    using Type = engine::InputField::ContentType;
    engine::GameObject* panel = F::Card(canvas, "SignUpPanel", 310, "Create an account");
    auto* signUp = panel->AddComponent<SignUp>();
    signUp->usernamText = F::Field(panel, "Username", "User name", 175, Type::Standard);
    signUp->passwordText = F::Field(panel, "Password", "Password", 113, Type::Password);
    signUp->emailtext = F::Field(panel, "Email", "E-mail", 51, Type::EmailAddress);
    signUp->phoneText =
        F::Field(panel, "Phone", "Phone, e.g. +91 98765 43210", -11, Type::Standard);
    signUp->referralText =
        F::Field(panel, "Referral", "Referral code (optional)", -73, Type::Standard);
    for (const auto& [field, key] : {std::pair{signUp->usernamText.get(), "login_username"},
                                     {signUp->passwordText.get(), "login_password"},
                                     {signUp->emailtext.get(), "signup_email"},
                                     {signUp->phoneText.get(), "signup_phone"},
                                     {signUp->referralText.get(), "signup_referral"}})
        LocalizedPlaceholder::Attach(field, key);
    signUp->toastText = F::Status(panel, -130);
    auto* status = panel->AddComponent<FormStatus>();
    status->statusText = signUp->toastText;
    status->fields = {signUp->usernamText, signUp->passwordText, signUp->emailtext,
                      signUp->phoneText, signUp->referralText};
    signUp->SignUpButton = SceneBuilder::Button(panel, "SignUpButton", "Sign up", {0, -200},
                                                {460, 60}, Palette::kGreen);
}

} // namespace client::login
