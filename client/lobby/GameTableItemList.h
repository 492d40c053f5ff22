#pragma once

#include "client/lobby/TableItemList.h"
#include "engine/core/StaticEvent.h"

namespace client {

// A running table in the browser inside the "Gameplay" scene: joining opens it beside the
// tables already held, and a table already held is refused here with a note. Frame loop only.
class GameTableItemList : public TableItemList {
public:
    engine::Ref<engine::GameObject> warningPopUp;
    engine::Ref<engine::Label> warningText;

    // Raised once LobbyManager::roomName names a table the player does not hold yet; the table
    // scene's host joins it.
    static engine::StaticEvent<> OnJoinNewTable;

    void OnJoin() override;

protected:
    std::string BootText(const std::string& boot) const override;
    std::string FeeText(std::int32_t fee) const override;
};

} // namespace client
