/*
 * Handles the join button of a table row inside the game scene. A table already held ends in a
 * warning; otherwise the name goes to LobbyManager::roomName and OnJoinNewTable is raised.
 */
#include "client/lobby/GameTableItemList.h"

#include "client/lobby/LobbyManager.h"
#include "client/services/Localization.h"
#include "client/session/SFS.h"
#include "client/ui/LoaderIndicator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "realtime/Room.h"

#include <algorithm>

namespace client {

engine::StaticEvent<> GameTableItemList::OnJoinNewTable;

void GameTableItemList::OnJoin() {
    const std::vector<RoomPtr> held = SFS::joinedRooms();
    // Held rooms are matched by name, and null entries are skipped.
    if (std::any_of(held.begin(), held.end(),
                    [&](const RoomPtr& room) { return room && room->name() == tableName(); })) {
        if (warningPopUp && !warningPopUp->activeSelf())
            warningPopUp->SetActive(true);
        if (warningText)
            warningText->text = Localization::GetString("lobby_on_table");
        return;
    }
    LoaderIndicator::showLoader();
    // Must be written before the event is raised, since the event carries no name itself.
    LobbyManager::roomName = tableName();
    OnJoinNewTable.Invoke();
}

std::string GameTableItemList::BootText(const std::string& boot) const {
    return boot;
}

// The fee follows the localized label directly, so a fee of 5 ends the text in "5".
std::string GameTableItemList::FeeText(std::int32_t fee) const {
    return Localization::GetString("lobby_fee") + std::to_string(fee);
}

} // namespace client
