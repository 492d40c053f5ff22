/*
 * While enabled, waits for the club-details response and then raises the row-click event for one
 * row, at most once in the component's life.
 */
#include "client/scenes/lobby/ClubAutoPick.h"

#include "client/lobby/ClubItemList.h"
#include "client/lobby/LobbyCommands.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/ui/ListContainer.h"
#include "engine/core/GameObject.h"

namespace client::lobby {

void ClubAutoPick::OnEnable() {
    // Subscribed after the lobby (a child of its object), so the rows are in place when it runs.
    responses_ = SFS::ExtensionResponseReceived.Subscribe(
        [this](const std::string& cmd, const realtime::DataObject&, RoomPtr) {
            if (cmd == lobby_commands::kClubDetails)
                Pick();
        });
}

void ClubAutoPick::OnDisable() {
    responses_.Reset();
}

void ClubAutoPick::Pick() {
    // The flag is not cleared on disable, so a later refresh of the list leaves the player's own
    // choice alone.
    if (picked_ || !clubParent)
        return;
    const std::vector<ClubItemList*> rows = ListContainer::Rows<ClubItemList>(clubParent.get());
    // No rows leaves the flag unset, so a first club that arrives with a later response is still
    // opened.
    if (rows.empty())
        return;
    picked_ = true;
    // With rows A, B and C and a remembered id of B, B is opened; if the id matches none, A is.
    ClubItemList* row = rows.front();
    for (ClubItemList* candidate : rows)
        if (candidate->clubId == MyInfo::clubId)
            row = candidate;
    ClubItemList::onClubClick.Invoke(row);
}

} // namespace client::lobby
