#pragma once

#include "client/session/SFSCallbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class InputField;
} // namespace engine

namespace client {

// What leaving and disbanding a club share: the form opens with the current club's id in its
// input (the player does not type it), its button sends the input's text, and a positive answer
// for the current club hides `objToDisable` and the form, closes the club in the lobby (its
// tables go) and asks for the clubs again, whose answer drops the club from the lobby's list
// and hides the loader. Frame loop only.
class ClubExitForm : public engine::Component {
public:
    engine::Ref<engine::InputField> clubId;
    // The button that confirms.
    engine::Ref<engine::Button> disbandButton;
    std::vector<engine::Ref<engine::GameObject>> objToDisable;

protected:
    // `command` and the request's key naming the club.
    ClubExitForm(const char* command, const char* idKey) : command_(command), idKey_(idKey) {}

    void Send();
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params, RoomPtr);

    const char* command_;
    const char* idKey_;
    engine::Subscription click_;
    engine::Subscription response_;
};

} // namespace client
