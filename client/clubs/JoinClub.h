#pragma once

#include "client/session/SFSCallbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <string>

namespace engine {
class Button;
class InputField;
} // namespace engine

namespace client {

// The form that asks to join the club whose id the player typed. Joining waits for the club's
// manager, so a sent request only says so. Frame loop only.
class JoinClub : public engine::Component {
public:
    engine::Ref<engine::InputField> clubId;
    engine::Ref<engine::Button> joinClubButton;

    // Sends the typed id; bound to `joinClubButton` while active.
    void OnJoinClub();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params, RoomPtr);

    engine::Subscription click_;
    engine::Subscription response_;
};

} // namespace client
