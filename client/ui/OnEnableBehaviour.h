#pragma once

namespace client {

// What a pop-up or slide-out does each time it becomes active.
enum class OnEnableBehaviour {
    None = 0,
    Open = 1,
    // Closes at once, then opens with the animation.
    OpenWithAnimation = 2,
    Close = 3,
    // Opens at once, then closes with the animation.
    CloseWithAnimation = 4,
};

} // namespace client
