/*
 * Connects the sign-in screens to the live server and gives the tests helpers to type, wait and
 * inspect. An interceptor placed in the server's world records zone logins, logouts and extension
 * requests as they arrive, and can refuse one zone login. It runs on the server's side while the
 * tests read the record, so the record and the armed refusal share one mutex. The interceptor is
 * installed before the scene loads, so no message of the client escapes it.
 */
#include "SignInFixture.h"

#include "client/scenes/Scenes.h"
#include "client/session/SFS.h"
#include "client/signin/Login.h"
#include "client/signin/SignUp.h"
#include "client/ui/LoaderIndicator.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/credentials/Credentials.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/social/SocialSDK.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "realtime/Protocol.h"
#include "server/core/World.h"
#include "support/SignInRequests.h"

#include <httplib.h>

namespace client {

using namespace std::chrono_literals;

// Plays the browser's part in a provider sign-in: it notes the URL, fetches the page with a login
// hint and follows the redirect by hand. True means that the redirect's target answered 200; a
// failed request, or a first status other than 302, gives false.
bool ProviderBrowser::Open(const std::string& url) {
    opened.push_back(url);
    const auto schemeEnd = url.find("://");
    const auto pathStart = url.find('/', schemeEnd + 3);
    httplib::Client provider(url.substr(0, pathStart));
    provider.set_connection_timeout(5);
    provider.set_read_timeout(5);
    // The hint is joined with an ampersand, so the URL has to carry a query string already.
    auto page = provider.Get(url.substr(pathStart) + "&login_hint=" + loginHint);
    // The client does not follow redirects unless told to, so the 302 itself arrives here and its
    // Location can be split in the same way.
    if (!page || page->status != 302)
        return false;
    const std::string location = page->get_header_value("Location");
    const auto hostEnd = location.find('/', location.find("://") + 3);
    httplib::Client loopback(location.substr(0, hostEnd));
    loopback.set_connection_timeout(5);
    loopback.set_read_timeout(5);
    auto answer = loopback.Get(location.substr(hostEnd));
    return answer && answer->status == 200;
}

SignInFixture::SignInFixture()
    : credentials_(std::make_shared<engine::MemoryCredentialStore>()),
      browser_(std::make_shared<ProviderBrowser>()) {
    // Without a running server nothing is installed or loaded, and the destructor tests the same
    // condition before it turns to the server.
    if (!live().running())
        return;
    Intercept();
    LoadLogin();
}

SignInFixture::~SignInFixture() {
    // The engine stops first, so the client's last messages still meet a valid interceptor. The
    // interceptor is then removed because it holds this object's address and must not run after it
    // is gone. A test may already have shut the engine down, so this call has to bear repeating.
    ShutdownEngine();
    if (live().running())
        server().Run([](server::World& world) { world.SetInterceptor({}); });
}

void SignInFixture::Intercept() {
    server().Run([this](server::World& world) {
        world.SetInterceptor([this](server::World& world,
                                    const std::shared_ptr<server::Connection>& connection,
                                    const std::shared_ptr<server::User>&,
                                    const realtime::DataObject& message) {
            using realtime::MessageType;
            namespace key = realtime::key;
            const auto type = static_cast<MessageType>(message.GetInt(key::type));
            // Held until the return, so noting a login and using up an armed refusal are one step
            // as seen by the tests.
            std::lock_guard lock(mutex_);
            if (type == MessageType::Login) {
                ++zoneLogins_;
                const std::string zone = message.GetUtfString(key::zone);
                sequence_.push_back("login " + zone + " " + message.GetUtfString(key::userName));
                // An empty zone means that no refusal is armed. The zone is cleared once it has
                // matched, so the next login to it goes through; a login to another zone leaves
                // the refusal waiting.
                if (!refuseZone_.empty() && zone == refuseZone_) {
                    realtime::DataObject error;
                    error.PutInt(key::type, static_cast<std::int32_t>(MessageType::LoginError));
                    error.PutInt(key::errorCode, 1);
                    error.PutUtfString(key::message, refuseText_);
                    refuseZone_.clear();
                    world.SendMessage(connection, error);
                    // True marks the message as dealt with, so the server does not go on to log
                    // the user in after the error.
                    return true;
                }
            }
            if (type == MessageType::Logout)
                sequence_.push_back("logout");
            if (type == MessageType::ExtensionRequest) {
                sequence_.push_back("ext " + message.GetUtfString(key::command));
                sent_.push_back(
                    {message.GetUtfString(key::command), message.ContainsKey(key::params)
                                                             ? message.GetDataObject(key::params)
                                                             : realtime::DataObject{}});
            }
            // False leaves the message to the server's normal handling, so messages that are only
            // recorded have their usual effect.
            return false;
        });
    });
}

// Runs at the start and again after each restart, so everything the scene depends on is set anew
// before it loads. The credential store and the browser are the same objects each time, which is
// what carries saved passwords across a restart.
void SignInFixture::LoadLogin() {
    SFS::configuration.serverAddress = "127.0.0.1";
    SFS::configuration.serverPort = server().port();
    engine::Credentials::SetStore(credentials_);
    engine::Application::SetUrlOpener(browser_);
    engine::PlayerPrefs::SetString(engine::SocialSDK::kProviderUrlKey, live().HttpUrl(""));
    Scenes::RegisterAll();
    engine::SceneManager::LoadScene("Login");
    StepFrames(2);
}

void SignInFixture::Restart() {
    RestartEngine();
    LoadLogin();
}

// Gives null when the path or the component is missing. The path is relative to the Canvas, which
// has to exist in the current scene.
engine::InputField* SignInFixture::Field(const std::string& path) {
    auto* object = engine::GameObject::Find("Canvas")->FindChild(path);
    return object ? object->GetComponent<engine::InputField>() : nullptr;
}

// A missing Fault child counts as unmarked, so a mistyped path reads as a field without a fault.
bool SignInFixture::Marked(const std::string& path) {
    auto* object = engine::GameObject::Find("Canvas")->FindChild(path + "/Fault");
    return object != nullptr && object->activeSelf();
}

engine::Label* SignInFixture::LabelAt(const std::string& path) {
    auto* object = engine::GameObject::Find("Canvas")->FindChild(path);
    return object ? object->GetComponent<engine::Label>() : nullptr;
}

engine::Button* SignInFixture::ButtonAt(const std::string& path) {
    auto* object = engine::GameObject::Find("Canvas")->FindChild(path);
    return object ? object->GetComponent<engine::Button>() : nullptr;
}

engine::Toggle* SignInFixture::RememberMe() {
    return engine::GameObject::Find("Canvas")
        ->FindChild("LoginPanel/RememberMe")
        ->GetComponent<engine::Toggle>();
}

Login* SignInFixture::login() {
    return engine::GameObject::FindObjectOfType<Login>();
}

SignUp* SignInFixture::signUp() {
    return engine::GameObject::FindObjectOfType<SignUp>();
}

// A missing indicator or loader counts as not shown, and the waits below therefore take it as
// idle.
bool SignInFixture::LoaderShown() {
    return LoaderIndicator::instance && LoaderIndicator::instance->loader &&
           LoaderIndicator::instance->loader->activeSelf();
}

bool SignInFixture::WarningShown() {
    auto* panel = engine::GameObject::Find("Overlays")->FindChild("Warning/Panel");
    return panel && panel->activeSelf();
}

// Gives the text even while the panel is hidden; WarningShown tells whether the player can see it.
std::string SignInFixture::WarningText() {
    auto* label = engine::GameObject::Find("Overlays")->FindChild("Warning/Panel/Box/Message");
    return label ? label->GetComponent<engine::Label>()->text : "";
}

bool SignInFixture::UpgradeShown() {
    auto* panel = engine::GameObject::Find("Overlays")->FindChild("UpgradeGame");
    return panel && panel->activeSelf();
}

// Needs the login scene, since the label is read without a fallback.
std::string SignInFixture::LoginStatus() {
    return LabelAt("LoginPanel/Status")->text;
}

std::string SignInFixture::SignUpStatus() {
    return LabelAt("SignUpPanel/Status")->text;
}

std::string SignInFixture::ActiveScene() {
    return engine::SceneManager::GetActiveScene().name();
}

// Setting a field's text acts like typing, so it also clears a refusal still shown on the form.
void SignInFixture::TypeLogin(const std::string& name, const std::string& password) {
    Field("LoginPanel/Username")->text(name);
    Field("LoginPanel/Password")->text(password);
}

void SignInFixture::FillSignUp(const std::string& name, const std::string& password,
                               const std::string& email, const std::string& phone,
                               const std::string& referral) {
    Field("SignUpPanel/Username")->text(name);
    Field("SignUpPanel/Password")->text(password);
    Field("SignUpPanel/Email")->text(email);
    Field("SignUpPanel/Phone")->text(phone);
    Field("SignUpPanel/Referral")->text(referral);
}

// Registers through a separate client named after the player with "-reg" added, so the form under
// test and its connection stay untouched. The record is cleared at the end, which means that
// entries a test made earlier are lost too.
void SignInFixture::Register(const std::string& name, const std::string& password) {
    OtherClient& other = AddOther(name + "-reg");
    realtime::DataObject params = testing_support::SignUpParams(name, password);
    other.client.SendExtensionRequest("su", params);
    const auto answered = [&] {
        return other.Count(realtime::ClientEventType::ExtensionResponse) > 0;
    };
    ASSERT_TRUE(WaitUntil(answered)) << "no answer to the registration of " << name;
    for (const auto& event : other.events) {
        if (event.type == realtime::ClientEventType::ExtensionResponse && event.params) {
            // A response without the s flag counts as a refusal, and its m text is printed with
            // the failure.
            ASSERT_TRUE(event.params->GetOr("s", false))
                << name << " not registered: " << event.params->GetOr("m", "");
        }
    }
    other.client.Disconnect();
    ClearRecord();
}

// Stops at the lobby or as soon as the loader goes, so a refused sign-in ends the wait early
// instead of using up the time limit. The scene is read again to tell the two apart. Call it after
// a submit that has shown the loader; otherwise it returns at once.
bool SignInFixture::WaitForLobby() {
    WaitUntil([&] { return ActiveScene() == "Lobby" || !LoaderShown(); });
    return ActiveScene() == "Lobby";
}

bool SignInFixture::WaitForIdle() {
    return WaitUntil([&] { return !LoaderShown(); });
}

// Returns copies made under the lock, so the caller can read them while the server goes on adding
// requests.
std::vector<SentRequest> SignInFixture::Sent(const std::string& command) {
    std::lock_guard lock(mutex_);
    std::vector<SentRequest> found;
    for (const auto& request : sent_)
        if (request.command == command)
            found.push_back(request);
    return found;
}

int SignInFixture::ZoneLogins() {
    std::lock_guard lock(mutex_);
    return zoneLogins_;
}

std::vector<std::string> SignInFixture::Sequence() {
    std::lock_guard lock(mutex_);
    return sequence_;
}

// Clears only the record; a refusal armed by RefuseNextZoneLogin stays in force.
void SignInFixture::ClearRecord() {
    std::lock_guard lock(mutex_);
    sent_.clear();
    sequence_.clear();
    zoneLogins_ = 0;
}

// Zone and text change under one lock, so the interceptor cannot pair a new zone with an old text.
// A second call before the first is used replaces it, and an empty zone disarms it.
void SignInFixture::RefuseNextZoneLogin(const std::string& zone, const std::string& text) {
    std::lock_guard lock(mutex_);
    refuseZone_ = zone;
    refuseText_ = text;
}

} // namespace client
