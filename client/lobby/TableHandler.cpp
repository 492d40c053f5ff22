/*
 * Requests the current club's running tables and reacts to the server's answers while enabled. A
 * click on the refresh button leads to OnClubRequest, which only sends; the answer arrives later
 * through the subscription made in OnEnable. OnExtensionRecieved then sorts answers by command,
 * rebuilding the list or closing the browser.
 */
#include "client/lobby/TableHandler.h"

#include "client/lobby/LobbyCommands.h"
#include "client/lobby/RunningTableRows.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/ui/LoaderIndicator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace client {

void TableHandler::OnEnable() {
    response_ = SFS::ExtensionResponseReceived.Subscribe(
        [this](const std::string& cmd, const realtime::DataObject& params, RoomPtr) {
            OnExtensionRecieved(cmd, params);
        });
    if (clubButton)
        refresh_ = clubButton->onClick.Subscribe([this] { OnClubRequest(); });
}

void TableHandler::OnDisable() {
    // Assigning empty subscriptions lets go of the old ones, whose callbacks hold `this`.
    response_ = {};
    refresh_ = {};
}

void TableHandler::OnClubRequest() {
    realtime::DataObject params;
    params.PutUtfString(lobby_commands::kClubIdKey, MyInfo::clubId);
    SFS::SendExtensionRequest(lobby_commands::kGetRunningTables, params);
}

void TableHandler::OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params) {
    if (cmd == lobby_commands::kGetRunningTables) {
        // The command name is also the key of the list in the answer. If the key is absent, the
        // list becomes empty and the rebuild below removes the old rows.
        runningTableTexts =
            params.GetOr(lobby_commands::kGetRunningTables, std::vector<std::string>{});
        if (tableParent && tableRow)
            RunningTableRows::Rebuild(tableParent.get(), tableRow, runningTableTexts,
                                      TableFilter{TableFilter::kAll});
    } else if (cmd == lobby_commands::kJoinTable) {
        LoaderIndicator::hideLoader();
        if (tableObject)
            tableObject->SetActive(false);
    }
}

} // namespace client
