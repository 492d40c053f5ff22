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
    /// Setting: the player was told once that this computer cannot remember his password.
    static constexpr const char* kNotRememberedToldKey = "passwordNotRememberedTold";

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
    /// Why the player is back on this screen (e.g. he signed in on another device): shown in
    /// the warning box once the screen is up, then cleared.
    static std::string pendingNotice;

    void loginButtonClick();
    void OnFacebookClick();
    /// Connects and logs into "cardroomZone" as needed, then sends "l".
    void Connect(const std::string& username, const std::string& password);

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void SendLogin(const std::string& username, const std::string& password);
    /// On the form's status line, with the fields at fault marked (see FormStatus).
    void ShowStatus(const std::string& text, const std::vector<engine::InputField*>& atFault = {});
    /// A refusal of the server, translated, on the field it is about.
    void ShowRefusal(const std::string& refusal);
    /// The credential store failed: the details go to the debug log, and the player is told in
    /// plain words that his password cannot be remembered on this computer, until he has read
    /// it on a screen at rest (`told`: at start, not while a sign-in may replace the line).
    void PasswordNotRemembered(const std::string& detail, bool told);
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
