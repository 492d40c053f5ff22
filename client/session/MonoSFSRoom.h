#pragma once

#include "client/session/SFSCallbacks.h"
#include "engine/core/Component.h"

#include <string>

namespace client {

// Room operations for buttons in a scene. Frame loop only.
class MonoSFSRoom : public engine::Component {
public:
    std::string roomName;
    // The joined room, once known.
    RoomPtr room;

    void JoinRoom();
    void LeaveRoom();
};

} // namespace client
