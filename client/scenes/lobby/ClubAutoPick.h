#pragma once

#include "client/session/SFSCallbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

namespace engine {
class GameObject;
}

namespace client::lobby {

// Opens a club as soon as the player's clubs are listed and none is open yet: the one he had
// open before (MyInfo::clubId), else the first, as if its row were clicked. So the lobby opens
// on tables rather than on an empty pane. Frame loop only.
class ClubAutoPick : public engine::Component {
public:
    engine::Ref<engine::GameObject> clubParent;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Pick();

    bool picked_ = false;
    engine::Subscription responses_;
};

} // namespace client::lobby
