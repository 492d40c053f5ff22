// Sections: activation and remembered credentials; submission and the two phases; social login;
// the answer handler.
#include "client/signin/Login.h"

#include "client/services/Localization.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/signin/DeviceDetails.h"
#include "client/signin/FormStatus.h"
#include "client/signin/LoginManager.h"
#include "client/signin/RefusalField.h"
#include "client/signin/SignUp.h"
#include "client/signin/ZoneEntry.h"
#include "client/ui/LoaderIndicator.h"
#include "client/ui/Warning.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/credentials/Credentials.h"
#include "engine/log/Debug.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/social/SocialSDK.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <nlohmann/json.hpp>

namespace client {

bool Login::isFacebookLogin = false;
std::string Login::appVersion = MARIGOLDS_VERSION;
std::string Login::pendingNotice;

namespace {

// Hands over one callback that puts the three statics back to their initial values. A new static
// of this class that must not outlive a reset needs its own line in it.
const bool registered = [] {
    engine::ProcessState::Register(&Login::isFacebookLogin, [] {
        Login::isFacebookLogin = false;
        Login::appVersion = MARIGOLDS_VERSION;
        Login::pendingNotice.clear();
    });
    return true;
}();

} // namespace

// ---- activation and remembered credentials

void Login::OnEnable() {
    (void)registered;
    // Both inputs start blank at each enabling, so text from an earlier visit does not linger. The
    // keyring answer further down depends on this, as it fills the password only into an empty
    // field.
    if (usernamText)
        usernamText->text("");
    if (passwordText)
        passwordText->text("");
    if (loginButton)
        loginClick_ = loginButton->onClick.Subscribe([this] { loginButtonClick(); });
    if (facebookButton)
        facebookClick_ = facebookButton->onClick.Subscribe([this] { OnFacebookClick(); });
    // The events carry no arguments: the handler reads the answer from
    // LoginManager::LoadLoginData. Both lead to the same handler, so it makes no difference which
    // of them is raised.
    loginData_ = LoginManager::LoginDataHandle.Subscribe([this] { OnLoginAnswer(); });
    signUpData_ = LoginManager::SignUpDataHandle.Subscribe([this] { OnLoginAnswer(); });

    // The presence of the key is the setting, not its value: LoginManager stores 0 for "on" and
    // deletes the key for "off". Testing the number instead would read every remembered player as
    // not remembered.
    if (!engine::PlayerPrefs::HasKey("remeber")) {
        if (rememberMeToggle)
            rememberMeToggle->isOn(false);
        return;
    }
    if (rememberMeToggle)
        rememberMeToggle->isOn(true);
    if (usernamText)
        usernamText->text(engine::PlayerPrefs::GetString("username"));
    // The lookup answers through a callback, by which time this screen may be gone; the callback
    // therefore holds a Ref and tests it before touching a member.
    engine::Ref<Login> self = this;
    engine::Credentials::store().Lookup(
        kPasswordCredential, [self](const engine::CredentialLookup& lookup) {
            if (!self)
                return;
            if (!lookup.ok()) {
                self->PasswordNotRemembered(lookup.error, true);
                return;
            }
            // The player may have started typing while the keyring answered.
            if (lookup.secret && self->passwordText && self->passwordText->text().empty())
                self->passwordText->text(*lookup.secret);
        });
}

void Login::Start() {
    // The warning box of this scene is up only once every object of it is active.
    if (pendingNotice.empty())
        return;
    Warning::Show(pendingNotice);
    // Cleared once shown, so that the next start of this screen does not repeat an old notice.
    pendingNotice.clear();
}

void Login::OnDisable() {
    // Without these subscriptions a disabled screen reacts neither to its buttons nor to answers
    // from the server; OnEnable makes them anew.
    loginClick_.Reset();
    facebookClick_.Reset();
    loginData_.Reset();
    signUpData_.Reset();
}

void Login::ShowStatus(const std::string& text, const std::vector<engine::InputField*>& atFault) {
    // The plain label is only a fallback for a scene without a FormStatus: it shows the text but
    // cannot mark fields, so atFault is dropped there.
    if (FormStatus* form = GetComponent<FormStatus>()) {
        form->Show(text, atFault);
        return;
    }
    if (toastText)
        toastText->text = text;
}

void Login::ShowRefusal(const std::string& refusal) {
    std::vector<engine::InputField*> atFault;
    // The field is chosen from the server's own wording, before translation. A refusal about
    // neither input marks nothing, and FormStatus then lets an edit of any field clear it.
    switch (RefusalFieldOf(refusal)) {
    case RefusalField::UserName:
        atFault.push_back(usernamText.get());
        break;
    case RefusalField::Password:
        atFault.push_back(passwordText.get());
        break;
    default:
        break;
    }
    ShowStatus(Localization::ServerText(refusal), atFault);
}

void Login::PasswordNotRemembered(const std::string& detail, bool told) {
    engine::Debug::LogWarning("The password cannot be remembered: " + detail);
    // The key limits the message to the player, not the log line above. A failure while submitting
    // (told false) shows the message but leaves the key unset, so a failed lookup at the next
    // start shows it once more and sets the key; after that the line stays silent.
    if (engine::PlayerPrefs::HasKey(kNotRememberedToldKey))
        return;
    if (told) {
        engine::PlayerPrefs::SetInt(kNotRememberedToldKey, 1);
        engine::PlayerPrefs::Save();
    }
    ShowStatus(Localization::GetString("password_not_remembered"));
}

// ---- submission and the two phases

void Login::loginButtonClick() {
    const std::string name = usernamText ? usernamText->text() : std::string();
    const std::string password = passwordText ? passwordText->text() : std::string();
    // Both inputs are checked before anything is shown, so leaving both blank marks both at once.
    // Nothing is saved or sent in that case.
    if (name.empty() || password.empty()) {
        std::vector<engine::InputField*> empty;
        if (name.empty())
            empty.push_back(usernamText.get());
        if (password.empty())
            empty.push_back(passwordText.get());
        ShowStatus(Localization::GetString("fields_empty"), empty);
        return;
    }
    // An earlier social attempt leaves this true. Were it kept, SendLogin could attach the social
    // token, and OnLoginAnswer would answer a refusal by registering a social account.
    isFacebookLogin = false;
    engine::PlayerPrefs::SetString("username", name);
    engine::PlayerPrefs::Save();
    // Only the keyring holds the password; where it cannot, the player is told and nothing is
    // kept in its place.
    engine::Ref<Login> self = this;
    engine::Credentials::store().Store(
        kPasswordCredential, password, [self](const std::string& error) {
            if (!error.empty() && self && self->rememberMeToggle && self->rememberMeToggle->isOn())
                self->PasswordNotRemembered(error, false);
        });
    // Must be set before Connect, which takes the zone-login name from here; otherwise the zone
    // would be entered under the name of an earlier attempt.
    MyInfo::username = name;
    loginUsername = name;
    loginPassword = password;
    Connect(name, password);
}

void Login::Connect(const std::string& username, const std::string& password) {
    LoaderIndicator::showLoader();
    if (SFS::connected())
        engine::Debug::Log(SFS::currentZone());
    engine::Ref<Login> self = this;
    // The server refuses an empty zone-login name; a social login before any ordinary one has
    // none, so it enters under the account id.
    const std::string zoneName = MyInfo::username.empty() ? username : MyInfo::username;
    // Credentials go out only from the success callback, since "l" needs the zone login to be done
    // first. After an ordinary login as "anna", a social login with id "42" enters the zone as
    // "anna" while "l" carries "42"; with no earlier name, both use "42". The callbacks hold their
    // own copies of the values, so later changes to the inputs do not matter.
    ZoneEntry::EnterMainZone(
        zoneName,
        [self, username, password](ZoneEntry::Path) {
            if (self)
                self->SendLogin(username, password);
        },
        [self](const std::string& message) {
            if (self)
                self->ShowStatus(message);
        });
}

void Login::SendLogin(const std::string& username, const std::string& password) {
    realtime::DataObject params;
    params.PutUtfString("u", username);
    params.PutUtfString("p", password);
    params.PutUtfString("dt", DeviceDetails::DeviceType);
    params.PutUtfString("version", appVersion);
    // The token is read at the moment of sending. If the SDK has none by then, the request still
    // goes out, without the "accessToken" key.
    if (isFacebookLogin)
        if (auto token = engine::SocialSDK::currentAccessToken())
            params.PutUtfString("accessToken", token->tokenString);
    // Nothing is returned here: the answer arrives later through LoginManager, which raises the
    // event that ends in OnLoginAnswer.
    SFS::SendExtensionRequest("l", params);
}

// ---- social login

void Login::OnFacebookClick() {
    LoaderIndicator::showLoader();
    // Set before any SDK call, because SendLogin and OnLoginAnswer use it much later to tell a
    // social attempt from a typed one.
    isFacebookLogin = true;
    if (engine::SocialSDK::IsInitialized()) {
        FacebookLogin();
        return;
    }
    engine::Ref<Login> self = this;
    engine::SocialSDK::Init(
        [self] {
            // The callback running does not prove that initialisation worked, so the state is
            // asked again before the login dialog is opened.
            if (!engine::SocialSDK::IsInitialized()) {
                LoaderIndicator::hideLoader();
                engine::Debug::Log("Failed to Initialize the Facebook SDK");
                return;
            }
            if (self)
                self->FacebookLogin();
        },
        [](bool isAppShown) {
            // Game time stands still while the SDK hides the app and runs again when the app is
            // back. The loader is taken down on both changes.
            engine::Time::timeScale(isAppShown ? 1.0 : 0.0);
            LoaderIndicator::hideLoader();
        });
}

void Login::FacebookLogin() {
    engine::Ref<Login> self = this;
    engine::SocialSDK::LogInWithReadPermissions({"public_profile", "email"},
                                                [self](const engine::LoginResult& result) {
                                                    if (self)
                                                        self->OnLoginResult(result);
                                                });
}

void Login::OnLoginResult(const engine::LoginResult& result) {
    if (!engine::SocialSDK::IsLoggedIn() || !result.accessToken) {
        LoaderIndicator::hideLoader();
        // A result without an error text counts as the player backing out, which puts nothing on
        // the status line.
        if (!result.error.empty()) {
            engine::Debug::LogWarning("Facebook sign-in failed: " + result.error);
            ShowStatus(Localization::GetString("social_failed"));
        }
        engine::Debug::Log("User cancelled login");
        return;
    }
    const engine::AccessToken& token = *result.accessToken;
    // The account id and the profile stay out of the log: they name the player.
    std::string granted;
    // Joins the names with a separator before all but the first, e.g. "public_profile, email".
    for (const std::string& permission : token.permissions)
        granted += (granted.empty() ? "" : ", ") + permission;
    engine::Debug::Log("Facebook sign-in: token received for " + granted + ", valid until " +
                       token.expirationTime.ToString());
    engine::Ref<Login> self = this;
    // The account id is not in the field list because the Graph API returns it in any case;
    // OnProfile depends on it.
    engine::SocialSDK::API("/me?fields=name,first_name,last_name,email", engine::WebMethod::Get,
                           [self](const engine::GraphResult& profile) {
                               if (self)
                                   self->OnProfile(profile);
                           });
}

void Login::OnProfile(const engine::GraphResult& result) {
    nlohmann::json profile;
    try {
        profile = nlohmann::json::parse(result.rawResult);
    } catch (const nlohmann::json::exception&) {
    }
    // Gives "" when the text did not parse, is not an object, lacks the key or holds something
    // other than a string, so the checks below need only test for empty.
    const auto text = [&](const char* key) {
        const auto it = profile.is_object() ? profile.find(key) : profile.end();
        return it != profile.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // Only the id is indispensable: it goes out as the login name and picks the picture. A missing
    // name or e-mail does not stop the sign-in.
    if (!result.error.empty() || text("id").empty()) {
        LoaderIndicator::hideLoader();
        engine::Debug::LogWarning("Facebook profile not read: " +
                                  (result.error.empty() ? "no account id" : result.error));
        ShowStatus(Localization::GetString("social_profile_unreadable"));
        return;
    }
    username = text("name");
    // The lobby greets a social player by his profile's name; the server names him by number.
    MyInfo::displayName = username;
    userid = text("id");
    email = text("email");
    engine::Debug::Log(std::string("Facebook profile received") +
                       (email.empty() ? ", without an e-mail" : ""));
    Pro_Img = engine::SocialSDK::PictureUrl(userid);
    // There is no typed password in a social login, so the account id fills both places.
    Connect(userid, userid);
}

// ---- the answer handler

void Login::OnLoginAnswer() {
    if (LoginManager::LoadLoginData::status) {
        // The sign-up controller, active with this screen, completes the sign-in; doing it
        // here as well would log out and in twice.
        if (!SignUp::instance)
            SignUp::CompleteSignIn();
        return;
    }
    // Order matters from here on: a typed registration leaves first, a refused social login is
    // turned into a registration next, and only what remains is shown on this form.
    const std::string& command = LoginManager::LoadLoginData::command;
    // A registration refused on the sign-up form is that form's to show.
    if (command == "su" && !isFacebookLogin)
        return;
    // A social account the server does not know yet is registered instead; a refused social
    // registration comes back here, to the form whose button started it.
    if (command == "l" && isFacebookLogin && SignUp::instance) {
        // Uses the profile values OnProfile stored. If this registration is refused as well, its
        // answer comes back with the command "su", so the test above fails and the refusal is
        // shown instead of registering again without end. With no sign-up controller present, the
        // refused login itself is shown.
        SignUp::instance->Connect(userid, username, userid, email, "", "", Pro_Img, "facebook");
        return;
    }
    LoaderIndicator::hideLoader();
    ShowRefusal(LoginManager::LoadLoginData::message);
}

} // namespace client
