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

// The form that creates a club with the typed name and description; the server checks them.
// A created club hides the form; the server's "ClubUpdate" has the lobby list the clubs again.
// Frame loop only.
class CreateClub : public engine::Component {
public:
    engine::Ref<engine::InputField> clubNameText;
    engine::Ref<engine::InputField> clubDescriptionText;
    engine::Ref<engine::Button> createButton;

    // Sends the two texts as typed; bound to `createButton` while active.
    void OnCreateClub();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params, RoomPtr);

    engine::Subscription click_;
    engine::Subscription response_;
};

} // namespace client
