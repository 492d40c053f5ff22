/*
 * Builds the sign-up card with its five inputs and hands them to the SignUp component on the same
 * card. The local pointers serve the placeholders and the form, while FormStatus takes its copies
 * from SignUp, so SignUp must be filled before the status fields are set. The same field order is
 * used for the status and for Tab.
 */
#include "client/scenes/login/SignUpPanel.h"

#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/login/FieldLimits.h"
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
    using L = FieldLimits;
    // The inputs stand 62 apart from 175 down to -73, and at 52 high they leave 10 between them.
    // The last one ends at -99, just above the status line, which begins at -108, so another input
    // would need the lower part of the card moved.
    auto* name = F::Field(panel, "Username", "User name", 175, Type::Standard, L::kUserName);
    auto* password = F::PasswordField(panel, "Password", "Password", 113, L::kPassword);
    auto* email = F::Field(panel, "Email", "E-mail", 51, Type::EmailAddress, L::kEmail);
    auto* phone =
        F::Field(panel, "Phone", "Phone, e.g. +91 98765 43210", -11, Type::Standard, L::kPhone);
    auto* referral =
        F::Field(panel, "Referral", "Referral code (optional)", -73, Type::Standard, L::kReferral);
    signUp->usernamText = name;
    signUp->passwordText = password;
    signUp->emailtext = email;
    signUp->phoneText = phone;
    signUp->referralText = referral;
    // Each placeholder key replaces the English sample text given above, so a new input needs an
    // entry here as well to be translated.
    for (const auto& [field, key] : {std::pair{name, "login_username"},
                                     {password, "login_password"},
                                     {email, "signup_email"},
                                     {phone, "signup_phone"},
                                     {referral, "signup_referral"}})
        LocalizedPlaceholder::Attach(field, key);
    signUp->toastText = F::Status(panel, -130);
    auto* status = panel->AddComponent<FormStatus>();
    status->statusText = signUp->toastText;
    // A field left out here would still be reached by Tab, as MakeForm has its own list, but
    // FormStatus would not know it.
    status->fields = {signUp->usernamText, signUp->passwordText, signUp->emailtext,
                      signUp->phoneText, signUp->referralText};
    engine::Button* submit = SceneBuilder::Button(panel, "SignUpButton", "Sign up", {0, -200},
                                                  {460, 60}, Palette::kGreen);
    signUp->SignUpButton = submit;
    F::MakeForm(panel, {name, password, email, phone, referral}, submit);
}

} // namespace client::login
