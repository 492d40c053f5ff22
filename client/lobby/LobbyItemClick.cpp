/*
 * Sends a quick-join request for the tile's boot, type and privacy, then loads the game scene with
 * the table named in the answer. The `click` flag lets one request through per tile.
 */
#include "client/lobby/LobbyItemClick.h"

#include "client/lobby/LobbyCommands.h"
#include "client/lobby/LobbyManager.h"
#include "client/services/Localization.h"
#include "client/session/SFS.h"
#include "client/ui/Warning.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Debug.h"

namespace client {

void LobbyItemClick::OnPointerClick(engine::PointerEventData&) {
    if (isComingSoon || click)
        return;
    // Set before the call, so a second tap while the answer is still out is dropped.
    click = true;
    realtime::DataObject params;
    params.PutInt("bootAmount", bootAmount);
    params.PutUtfString("type", type);
    params.PutBool("isPrivate", isPrivate);
    SFS::CallExtension(
        lobby_commands::kJoinTable, params,
        [](const realtime::DataObject& answer, RoomPtr) {
            // The same key carries the table's name on success and the reason on a refusal, so the
            // status decides how it is read.
            const std::string name = answer.GetOr(lobby_commands::kNameKey, "");
            if (!answer.GetOr(lobby_commands::kStatusKey, false)) {
                engine::Debug::Log("Error Occured" + name);
                return;
            }
            LobbyManager::roomName = name;
            engine::SceneManager::LoadScene(LobbyManager::kGameplayScene);
        },
        [](const std::string& reason) {
            // No answer came (a refusal reaches the lobby's warning through the fan-out).
            engine::Debug::Log("Error Occured" + reason);
            Warning::Show(Localization::ServerText(reason));
        });
}

} // namespace client
