#pragma once

#include "engine/device/WebRequest.h"
#include "engine/social/SocialResults.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Our social-login SDK: OAuth 2.0 with the authorization code and PKCE (S256) against the
// provider named in the settings, the browser opened through Application::OpenURL and the
// redirect received on a loopback listener; then graph requests with the access token as a
// bearer header. Everything is process-wide, reset with every engine; callbacks run on the frame
// loop. Frame loop only.
class SocialSDK {
public:
    // Settings: the provider's base address ("http://HOST:PORT", no trailing slash needed),
    // and the client id this app is registered under.
    static constexpr const char* kProviderUrlKey = "socialProviderUrl";
    static constexpr const char* kClientIdKey = "socialClientId";
    static constexpr const char* kDefaultClientId = "marigolds";
    // How long a login waits for the browser's redirect before it counts as cancelled.
    static constexpr double kLoginWaitSeconds = 300.0;

    using InitDelegate = std::function<void()>;
    // Called with false when the SDK's screens (the browser) cover the app, true when the app is
    // shown again.
    using HideAppDelegate = std::function<void(bool isAppShown)>;
    using LoginDelegate = std::function<void(const LoginResult& result)>;
    using GraphDelegate = std::function<void(const GraphResult& result)>;

    // Reads the settings; initialised when the provider address is an http or https address and
    // a client id is set. `onInitComplete` is called once initialisation has ended, either way.
    static void Init(InitDelegate onInitComplete = {}, HideAppDelegate onHideApp = {});
    static bool IsInitialized();
    static bool IsLoggedIn();
    // Opens the provider's login page for these permissions; `done` gets the result. A second
    // login while one is under way fails at once.
    static void LogInWithReadPermissions(std::vector<std::string> permissions, LoginDelegate done);
    static std::optional<AccessToken> currentAccessToken();
    // A request to the provider's graph, e.g. "/me?fields=name", with the current token.
    static void API(const std::string& query, WebMethod method, GraphDelegate done,
                    WebForm formData = {});
    // The picture address of an account: provider + "/" + id + "/picture?type=large".
    static std::string PictureUrl(const std::string& userId);
    static void LogOut();
    static const std::string& providerUrl();
};

} // namespace engine
