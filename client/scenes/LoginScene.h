#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <functional>

namespace engine {
class Button;
}

namespace client {

/// The "Login" scene: the login form (user name, password, remember-me, status, sign-in and
/// social buttons) beside the sign-up form, with the loader, the warning box and the upgrade
/// prompt over them. Objects are named so tests and renderers can find them: "LoginPanel/...",
/// "SignUpPanel/...", "Loader", "Warning", "UpgradeGame".
struct LoginScene {
    static constexpr const char* kName = "Login";
    static void Build();
};

/// Runs an action when its button is clicked (panels' close buttons, sign-out). Frame loop only.
class ClickAction : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    std::function<void()> action;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription click_;
};

} // namespace client
