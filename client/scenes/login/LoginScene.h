#pragma once

namespace client {

/// The "Login" scene: the login form (user name, password, remember-me, status, sign-in and
/// social buttons) beside the sign-up form, with the shared overlays and the upgrade prompt
/// over them. Objects are named so tests and renderers can find them: "LoginPanel/...",
/// "SignUpPanel/...", "Overlays/Loader", "Overlays/Warning", "Overlays/UpgradeGame". Each
/// panel has its builder in this folder.
struct LoginScene {
    static constexpr const char* kName = "Login";
    static void Build();
};

} // namespace client
