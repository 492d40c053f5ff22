#pragma once

#include "engine/core/Component.h"
#include "engine/core/Subscription.h"

#include <string>

namespace client {

// On a screen of a signed-in player: when the server logs him out unasked (his account signed
// in on another device), the connection is closed and he is back on the "Login" scene, whose
// warning box says why. Frame loop only.
class ServerLogout : public engine::Component {
public:
    void OnLoggedOut(const std::string& reason);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription loggedOut_;
};

} // namespace client
