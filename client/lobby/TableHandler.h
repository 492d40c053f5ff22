#pragma once

#include "client/lobby/GameTableItemList.h"
#include "client/session/SFSCallbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/core/Template.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
} // namespace engine

namespace client {

// The running-table browser inside the "Gameplay" scene: the current club's tables of every
// type, full or empty, from which the player opens a further table. Its refresh button asks
// again; a "JoinTable" answer closes it. Frame loop only.
class TableHandler : public engine::Component {
public:
    engine::Template<GameTableItemList> tableRow;
    engine::Ref<engine::GameObject> tableParent;
    engine::Ref<engine::Button> clubButton;
    engine::Ref<engine::GameObject> tableObject;

    // The last answer's table texts.
    std::vector<std::string> runningTableTexts;

    // Asks for the current club's running tables; bound to `clubButton` while active.
    void OnClubRequest();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params);

    engine::Subscription response_;
    engine::Subscription refresh_;
};

} // namespace client
