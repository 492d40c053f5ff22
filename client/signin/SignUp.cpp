// Sections: activation; submission and the first phase; the registration request; sign-in
// completion.
#include "client/signin/SignUp.h"

#include "client/services/Localization.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/session/UserDetail.h"
#include "client/signin/DeviceDetails.h"
#include "client/signin/FormStatus.h"
#include "client/signin/Login.h"
#include "client/signin/LoginManager.h"
#include "client/signin/RefusalField.h"
#include "client/signin/ZoneEntry.h"
#include "client/ui/LoaderIndicator.h"
#include "client/ui/Toast.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Debug.h"
#include "engine/social/SocialSDK.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"

#include <algorithm>

namespace client {

engine::Ref<SignUp> SignUp::instance;

namespace {

// Runs during static initialisation to hand ProcessState a callback that empties `instance`; the
// value itself carries nothing.
const bool registered = [] {
    engine::ProcessState::Register(&SignUp::instance, [] { SignUp::instance = {}; });
    return true;
}();

// An empty string is blank too, because all_of over no characters is true: "" and " \t" both
// count, "a b" does not.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    });
}

// An unassigned field reads as "", which the submit check then treats as blank.
std::string TextOf(const engine::Ref<engine::InputField>& field) {
    return field ? field->text() : std::string();
}

} // namespace

// ---- activation

void SignUp::OnEnable() {
    (void)registered;
    instance = this;
    // Each activation starts with these four fields empty; the referral field is not in the list
    // and keeps its text.
    for (auto* field : {&usernamText, &passwordText, &emailtext, &phoneText})
        if (*field)
            (*field)->text("");
    if (SignUpButton)
        click_ = SignUpButton->onClick.Subscribe([this] { SignUpButtonClick(); });
    // The subscription lives exactly as long as the component is enabled, so answers are handled
    // here only between OnEnable and OnDisable.
    signUpData_ = LoginManager::SignUpDataHandle.Subscribe([this] { SignUpDataHandle(); });
}

void SignUp::OnDisable() {
    click_.Reset();
    signUpData_.Reset();
    // Only the current holder clears the reference. If another SignUp was enabled in the meantime,
    // `instance` already points to that one and must stay.
    if (instance.get() == this)
        instance = {};
}

// A FormStatus on the same object takes both the text and the fields at fault. Without one the
// plain label gets the text alone and `atFault` is dropped.
void SignUp::ShowStatus(const std::string& text, const std::vector<engine::InputField*>& atFault) {
    if (FormStatus* form = GetComponent<FormStatus>()) {
        form->Show(text, atFault);
        return;
    }
    if (toastText)
        toastText->text = text;
}

// The field is chosen from the server's untranslated text, since RefusalFieldOf compares English
// openings; translation happens only for display. A refusal starting with "Phone" marks phoneText,
// while an unrecognised one leaves the list empty and shows just the text.
void SignUp::ShowRefusal(const std::string& refusal) {
    std::vector<engine::InputField*> atFault;
    switch (RefusalFieldOf(refusal)) {
    case RefusalField::UserName:
        atFault.push_back(usernamText.get());
        break;
    case RefusalField::Password:
        atFault.push_back(passwordText.get());
        break;
    case RefusalField::Email:
        atFault.push_back(emailtext.get());
        break;
    case RefusalField::Phone:
        atFault.push_back(phoneText.get());
        break;
    case RefusalField::Referral:
        atFault.push_back(referralText.get());
        break;
    case RefusalField::None:
        break;
    }
    ShowStatus(Localization::ServerText(refusal), atFault);
}

// ---- submission and the first phase

void SignUp::SignUpButtonClick() {
    const std::string name = TextOf(usernamText), password = TextOf(passwordText),
                      mail = TextOf(emailtext), phone = TextOf(phoneText);
    // Gathers all blank fields before reporting, so the player sees them marked together. The
    // referral is optional and is not checked.
    std::vector<engine::InputField*> empty;
    for (const auto& [text, field] : {std::pair{&name, &usernamText},
                                      {&password, &passwordText},
                                      {&mail, &emailtext},
                                      {&phone, &phoneText}})
        if (Blank(*text))
            empty.push_back(field->get());
    if (!empty.empty()) {
        ShowStatus(Localization::GetString("fields_empty"), empty);
        return;
    }
    LoaderIndicator::showLoader();
    // Must be set before Connect, which logs into the zone under MyInfo::username and not under
    // its own `username` parameter.
    MyInfo::username = name;
    // The typed name serves as both user name and nickname, and a form registration has no image.
    // The type "normal" keeps SendSignUp from adding a provider token.
    Connect(name, name, password, mail, phone, TextOf(referralText), "", "normal");
}

// Enters the zone first and sends the registration only from the ready callback. The strings are
// captured by value because the callbacks can run after this call has returned and its reference
// parameters are gone; `self` is tested in each callback for the same reason.
void SignUp::Connect(const std::string& username, const std::string& nickname,
                     const std::string& password, const std::string& email,
                     const std::string& phoneNumber, const std::string& referral,
                     const std::string& image, const std::string& type) {
    engine::Ref<SignUp> self = this;
    ZoneEntry::EnterMainZone(
        MyInfo::username,
        [=](ZoneEntry::Path path) {
            // The "dt" value depends on the route: DeviceType when this attempt had to open the
            // connection, deviceCategory when an open one was reused.
            if (self)
                self->SendSignUp(
                    username, nickname, password, email, phoneNumber, referral, image, type,
                    path == ZoneEntry::Path::OpenedConnection ? DeviceDetails::DeviceType
                                                              : DeviceDetails::deviceCategory);
        },
        [self](const std::string& message) {
            if (self)
                self->ShowStatus(message);
        });
}

// ---- the registration request

void SignUp::SendSignUp(const std::string& username, const std::string& nickname,
                        const std::string& password, const std::string& email,
                        const std::string& phoneNumber, const std::string& referral,
                        const std::string& image, const std::string& type,
                        const std::string& deviceType) {
    realtime::DataObject params;
    params.PutUtfString("u", username);
    params.PutUtfString("p", password);
    params.PutUtfString("n", nickname);
    params.PutUtfString("e", email);
    params.PutUtfString("m", phoneNumber);
    params.PutUtfString("image", image);
    params.PutUtfString("referral", referral);
    params.PutUtfString("dt", deviceType);
    params.PutUtfString("di", DeviceDetails::deviceUniqueIdentifier());
    params.PutUtfString("version", Login::appVersion);
    params.PutUtfString("t", type);
    // A social registration proves the account with the provider's token; the id alone
    // would let anyone who knows it register or sign in as that player.
    if (type == "facebook")
        if (auto token = engine::SocialSDK::currentAccessToken())
            params.PutUtfString("accessToken", token->tokenString);
    // Nothing is awaited here: the answer comes back through LoginManager's event to
    // SignUpDataHandle, which recognises it by the same command name "su".
    SFS::SendExtensionRequest("su", params);
}

// ---- sign-in completion

void SignUp::SignUpDataHandle() {
    // The command is not looked at on success, so a plain login's positive answer is completed
    // here just like a registration's.
    if (LoginManager::LoadLoginData::status) {
        CompleteSignIn();
        return;
    }
    // A refused social registration goes back to the login form that started it.
    if (LoginManager::LoadLoginData::command != "su" || Login::isFacebookLogin)
        return;
    LoaderIndicator::hideLoader();
    ShowRefusal(LoginManager::LoadLoginData::message);
}

// Static, so it can run without a sign-up screen; that is why `instance` is tested before each
// status text. It reads LoginManager::LoadLoginData, which must still hold the positive answer
// when this is called.
void SignUp::CompleteSignIn() {
    auto read = UserDetail::FromJson(LoginManager::LoadLoginData::userdata);
    if (!read) {
        LoaderIndicator::hideLoader();
        engine::Debug::LogError("login Error : the user record could not be read: " + read.error);
        if (instance)
            instance->ShowStatus(Localization::GetString("answer_unreadable"));
        return;
    }
    // The record, message and command are copied now because the callbacks below run later, when
    // LoadLoginData may already hold another answer.
    const UserDetail detail = *read.detail;
    const std::string message = Localization::ServerText(LoginManager::LoadLoginData::message);
    const bool signedUp = LoginManager::LoadLoginData::command == "su";
    MyInfo::username = detail.username;
    // A Facebook login keeps a display name that is already set; in the other cases the server's
    // user name is shown.
    if (!Login::isFacebookLogin || MyInfo::displayName.empty())
        MyInfo::displayName = detail.username;
    // The zone session so far runs under the name used for the first phase, which can differ from
    // the server's: typed "ann", stored "Ann". The new login starts from the logout's callback so
    // that the two cannot overlap.
    SFS::Logout([detail, message, signedUp] {
        SFS::Login(
            MyInfo::username, "", ZoneEntry::kZone,
            [detail, message, signedUp] {
                // Balance and record are stored only once the second zone login has succeeded. The
                // user name and display name were set before it, as the login itself needs the
                // former, and they stay changed if it fails.
                MyInfo::myBalance = detail.amount;
                MyInfo::userData = detail;
                if (instance)
                    instance->ShowStatus(message);
                // The toast queue outlives the scene: the lobby's toast shows it.
                if (signedUp)
                    Toast::Show(Localization::GetString("signup_success", {MyInfo::displayName}));
                engine::SceneManager::LoadScene("Lobby");
            },
            [](const std::string& error) {
                // The log gets the raw error, the player the translated one, and the screen stays
                // where it is so that he can try again.
                LoaderIndicator::hideLoader();
                engine::Debug::Log("login Error : " + error);
                if (instance)
                    instance->ShowStatus(Localization::ServerText(error));
            });
    });
}

} // namespace client
