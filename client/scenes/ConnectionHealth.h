#pragma once

#include "engine/core/Vector.h"

namespace engine {
class GameObject;
}

namespace client {

class ConnectionRetry;

/// What a signed-in screen shows of its connection: the signal bars ("Signal", level 0, the
/// best, shows four bars) and the retry pop-up that covers the screen when the game server goes
/// away ("RetryPopup", its message says what happened), with the line shown while a retry is
/// under way ("RetryProgress"). Returns the canvas's ConnectionRetry.
struct ConnectionHealth {
    static ConnectionRetry* Build(engine::GameObject* canvas, engine::GameObject* signalParent,
                                  engine::Vector2 signalPosition);
};

} // namespace client
