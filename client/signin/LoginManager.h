#pragma once

#include "client/session/SFSCallbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticEvent.h"
#include "engine/core/Subscription.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Toggle;
} // namespace engine

namespace client {

/// The "Login" scene's response handler: reads the answers to "l" and "su", shows the upgrade
/// prompt for an out-of-date app, and raises SignUpDataHandle for every other answer: the
/// sign-up controller completes a sign-in, and each form shows its own refusals. Frame loop
/// only.
class LoginManager : public engine::Component {
public:
    /// Setting: the address of the app's store page, opened by the upgrade prompt.
    static constexpr const char* kStoreUrlKey = "storeUrl";
    static constexpr const char* kDefaultStoreUrl = "https://marigolds.example/download";

    /// Never raised here; the login controller subscribes its completion handler to it.
    static engine::StaticEvent<> LoginDataHandle;
    /// An answer to "l" or "su" that is not an upgrade prompt: a success, or a refusal for the
    /// form that sent the request (a refused social login becomes a registration).
    static engine::StaticEvent<> SignUpDataHandle;

    /// The values of the last answer.
    struct LoadLoginData {
        static std::string userdata;
        static bool status;
        static std::string message;
        /// The command answered: "l" or "su".
        static std::string command;
    };

    /// The upgrade prompt, inactive until needed, and its button (wired to DownloadGame).
    engine::Ref<engine::GameObject> upgradeGame;
    engine::Ref<engine::Button> downloadButton;
    /// The remember-me toggle (its changes go to OnRememberMeClick).
    engine::Ref<engine::Toggle> rememberMeToggle;

    void OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& obj, RoomPtr room);
    void HandleLoginResponse(const realtime::DataObject& obj);
    /// Opens the store page (the setting "storeUrl") in the browser.
    void DownloadGame();
    /// On: "remeber" = 0; off: "remeber" deleted.
    void OnRememberMeClick(bool value);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

private:
    engine::Subscription responses_;
    engine::Subscription download_;
    engine::Subscription remember_;
};

} // namespace client
