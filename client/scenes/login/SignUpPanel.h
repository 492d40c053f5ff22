#pragma once

namespace engine {
class GameObject;
}

namespace client::login {

/// The sign-up form ("SignUpPanel"): user name, password, e-mail, phone, referral code, status
/// and the sign-up button.
struct SignUpPanel {
    static void Build(engine::GameObject* canvas);
};

} // namespace client::login
