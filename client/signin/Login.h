#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <string>

namespace engine {
class Button;
class InputField;
class Label;
class Toggle;
struct LoginResult;
struct GraphResult;
} // namespace engine

namespace client {

/// The login screen controller: inputs, buttons, remembered credentials and the social login.
/// Signing in has two phases on one connection: a zone login into "cardroomZone" under the
/// typed name with an empty password, then the credentials in the request "l". Frame loop only.
class Login : public engine::Component {
public:
    /// Name of the remembered password in the credential store.
    static constexpr const char* kPasswordCredential = "password";
    static constexpr const char* kNotRemembered = "The password could not be remembered: ";

    engine::Ref<engine::Button> facebookButton;
    engine::Ref<engine::Button> loginButton;
    engine::Ref<engine::InputField> usernamText;
    engine::Ref<engine::InputField> passwordText;
    engine::Ref<engine::Label> toastText;
    engine::Ref<engine::Toggle> rememberMeToggle;

    /// The values last submitted.
    std::string loginUsername;
    std::string loginPassword;
    /// The social profile: display name, account id, e-mail ("" when none), picture address.
    std::string username;
    std::string userid;
    std::string email;
    std::string Pro_Img;

    /// True while the current attempt is a social login.
    static bool isFacebookLogin;
    /// The app's version string, sent as "version".
    static std::string appVersion;

    void loginButtonClick();
    void OnFacebookClick();
    /// Connects and logs into "cardroomZone" as needed, then sends "l".
    void Connect(const std::string& username, const std::string& password);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SendLogin(const std::string& username, const std::string& password);
    void ShowStatus(const std::string& text);
    void FacebookLogin();
    void OnLoginResult(const engine::LoginResult& result);
    void OnProfile(const engine::GraphResult& result);
    /// The handler on LoginManager's events: the shared completion, or for a refused social
    /// login the social registration.
    void OnLoginAnswer();

    engine::Subscription loginClick_;
    engine::Subscription facebookClick_;
    engine::Subscription loginData_;
    engine::Subscription signUpData_;
};

} // namespace client
