/*
 * While enabled, listens to server responses and opens the tables section after a successful
 * join-table reply.
 */
#include "client/scenes/lobby/TableCreatedReturn.h"

#include "client/lobby/LobbyCommands.h"
#include "client/scenes/lobby/LobbySections.h"
#include "client/session/SFS.h"
#include "client/ui/MenuManager.h"

namespace client::lobby {

void TableCreatedReturn::OnEnable() {
    responses_ = SFS::ExtensionResponseReceived.Subscribe(
        [this](const std::string& cmd, const realtime::DataObject& params, RoomPtr) {
            // A reply without the status key counts as failed, and other commands are ignored, so
            // the section stays open.
            if (cmd == lobby_commands::kJoinTable &&
                params.GetOr(lobby_commands::kStatusKey, false) && menu)
                LobbySections::Open(*menu, LobbySection::Tables);
        });
}

void TableCreatedReturn::OnDisable() {
    responses_.Reset();
}

} // namespace client::lobby
