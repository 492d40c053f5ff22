#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class InputField;
class Label;
} // namespace engine

namespace client {

/// The sign-up screen controller: registers an account with "su" after the same first phase as
/// the login, and completes every successful sign-in (SignUpDataHandle). It is active whenever
/// the login screen is. Frame loop only.
class SignUp : public engine::Component {
public:
    engine::Ref<engine::InputField> usernamText;
    engine::Ref<engine::InputField> passwordText;
    engine::Ref<engine::InputField> emailtext;
    engine::Ref<engine::InputField> phoneText;
    engine::Ref<engine::InputField> referralText;
    engine::Ref<engine::Label> toastText;
    engine::Ref<engine::Button> SignUpButton;

    /// The active sign-up controller.
    static engine::Ref<SignUp> instance;

    void SignUpButtonClick();
    void Connect(const std::string& username, const std::string& nickname,
                 const std::string& password, const std::string& email,
                 const std::string& phoneNumber, const std::string& referral,
                 const std::string& image, const std::string& type);
    /// The handler on LoginManager::SignUpDataHandle.
    void SignUpDataHandle();
    /// Completes a sign-in from the last positive answer: zone login again under the server's
    /// name for the user, MyInfo filled, then the "Lobby" scene.
    static void CompleteSignIn();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SendSignUp(const std::string& username, const std::string& nickname,
                    const std::string& password, const std::string& email,
                    const std::string& phoneNumber, const std::string& referral,
                    const std::string& image, const std::string& type,
                    const std::string& deviceType);
    /// On the form's status line, with the fields at fault marked (see FormStatus).
    void ShowStatus(const std::string& text, const std::vector<engine::InputField*>& atFault = {});
    /// A refusal of the server, translated, on the field it is about.
    void ShowRefusal(const std::string& refusal);

    engine::Subscription click_;
    engine::Subscription signUpData_;
};

} // namespace client
