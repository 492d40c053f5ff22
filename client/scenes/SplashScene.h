#pragma once

namespace client {

/// The scene the app starts in: the emblem and the name on the felt, the shared overlays, and
/// `SplashScreen`, which moves on to "Login".
struct SplashScene {
    static constexpr const char* kName = "Splash";
    static void Build();
};

} // namespace client
