#pragma once

#include "SessionFixture.h"
#include "engine/core/Application.h"
#include "engine/credentials/MemoryCredentialStore.h"
#include "realtime/DataObject.h"
#include "server/http/HttpService.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class InputField;
class Label;
class Toggle;
} // namespace engine

namespace client {

class Login;
class SignUp;

// Plays the player's browser for the social login: it performs the authorize GET itself with a
// login hint (the development provider then approves at once, or refuses for "cancel..."), and
// follows the provider's redirect to the client's loopback listener.
class ProviderBrowser final : public engine::UrlOpener {
public:
    std::string loginHint = "alice";
    std::vector<std::string> opened;
    bool Open(const std::string& url) override;
};

// One request the server received from the client, as the server saw it.
struct SentRequest {
    std::string command;
    realtime::DataObject params;
};

// The sign-in of the live server (accounts in SQLite, the development social provider on its
// HTTP side), the "Login" scene loaded on the virtual clock, a credential store double that
// outlives restarts, and a record of every zone login and extension request the server got.
class SignInFixture : public SessionFixture {
protected:
    SignInFixture();
    ~SignInFixture() override;

    // Loads the "Login" scene (as after a restart: the store double is set again).
    void LoadLogin();
    void Restart();

    engine::InputField* Field(const std::string& path);
    // True while the field's fault line shows.
    bool Marked(const std::string& path);
    engine::Label* LabelAt(const std::string& path);
    engine::Button* ButtonAt(const std::string& path);
    engine::Toggle* RememberMe();
    Login* login();
    SignUp* signUp();
    bool LoaderShown();
    bool WarningShown();
    std::string WarningText();
    bool UpgradeShown();
    std::string LoginStatus();
    std::string SignUpStatus();
    std::string ActiveScene();

    void TypeLogin(const std::string& name, const std::string& password);
    void FillSignUp(const std::string& name, const std::string& password, const std::string& email,
                    const std::string& phone, const std::string& referral = "");
    // Registers an account with the server directly (another client), then disconnects it.
    void Register(const std::string& name, const std::string& password);
    // Waits for the "Lobby" scene or for the screen to settle with a message; true on Lobby.
    bool WaitForLobby();
    // Waits until the busy loader is gone.
    bool WaitForIdle();

    std::vector<SentRequest> Sent(const std::string& command);
    int ZoneLogins();
    // What reached the server in order: "login ZONE NAME", "logout", "ext COMMAND".
    std::vector<std::string> Sequence();
    void ClearRecord();
    // The next zone login into `zone` is refused with `text`.
    void RefuseNextZoneLogin(const std::string& zone, const std::string& text);

    engine::MemoryCredentialStore& credentials() { return *credentials_; }
    ProviderBrowser& provider() { return *browser_; }
    server::HttpService& http() { return live().http(); }

private:
    void Intercept();

    std::shared_ptr<engine::MemoryCredentialStore> credentials_;
    std::shared_ptr<ProviderBrowser> browser_;
    std::mutex mutex_;
    std::vector<SentRequest> sent_;
    std::vector<std::string> sequence_;
    int zoneLogins_ = 0;
    std::string refuseZone_;
    std::string refuseText_;
};

} // namespace client
