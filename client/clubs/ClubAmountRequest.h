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

// The form with which a player asks for chips for the current club. Frame loop only.
class ClubAmountRequest : public engine::Component {
public:
    engine::Ref<engine::InputField> clubAmountField;
    engine::Ref<engine::Button> requestButton;

    // Sends the typed amount; a text that is not a number sends nothing and says so. Bound to
    // `requestButton` while active.
    void OnRequest();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params, RoomPtr);

    engine::Subscription click_;
    engine::Subscription response_;
};

} // namespace client
