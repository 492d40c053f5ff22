#pragma once

#include "client/session/SFSCallbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <string>

namespace engine {
class InputField;
}

namespace client {

// A plain-text chat box: what is typed goes out as it is, as a public message to `sfsRoom` (the
// current room when it has none). Frame loop only.
class SFSChatBox : public engine::Component {
public:
    engine::Ref<engine::InputField> msgInputField;
    // Hides the box after sending.
    bool shy = false;
    RoomPtr sfsRoom;

    void Toggle();
    void Show();
    void Hide();
    void SendNewMsg();
    void SendNewMsg(const std::string& text);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription endEdit_;
};

} // namespace client
