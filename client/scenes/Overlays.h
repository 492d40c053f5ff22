#pragma once

namespace engine {
class GameObject;
}

namespace client {

/// The overlays every scene shares, on a canvas of their own ("Overlays") drawn above the
/// scene's: the warning box ("Warning", `Warning`), the busy loader ("Loader",
/// `LoaderIndicator`) and the toast ("Toast", `Toast`), each hidden until its component shows
/// it. A scene adds its own pop-ups to the returned canvas, below the shared ones.
struct Overlays {
    static constexpr int kSortingOrder = 10;
    static engine::GameObject* Build();
    /// Puts a scene's own pop-up (already under the overlays canvas) beneath the shared ones.
    static void AddBelow(engine::GameObject* popup);
};

} // namespace client
