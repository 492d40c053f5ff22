#pragma once

#include "engine/core/Component.h"

#include <string>

namespace client {

// Connection and zone operations for buttons in a scene. When the app quits while connected,
// it leaves the current room, logs out and disconnects. Frame loop only.
class MonoSFSConnection : public engine::Component {
public:
    std::string username;
    std::string zone;
    bool connected = false;

    void Connect();
    void Dosconnect();
    void Login();
    void Logout();
    void Switch();

protected:
    void OnApplicationQuit() override;
};

} // namespace client
