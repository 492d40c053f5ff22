#pragma once

namespace engine {
class GameObject;
}

namespace client {
class LoginManager;
}

namespace client::login {

/// The upgrade prompt ("UpgradeGame") the login answer opens when this version is out of date:
/// the manager's download button and a button that closes it. Hidden at first.
struct UpgradePanel {
    static engine::GameObject* Build(engine::GameObject* overlays, LoginManager* manager);
};

} // namespace client::login
