#pragma once

namespace engine {
class GameObject;
}

namespace client {
class Login;
}

namespace client::login {

/// The login form ("LoginPanel"): user name, password, remember-me, status, the sign-in and
/// social buttons and the hint towards the sign-up form.
struct LoginPanel {
    static Login* Build(engine::GameObject* canvas);
};

} // namespace client::login
