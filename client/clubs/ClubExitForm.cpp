/*
 * Carries a leave or disband request from the confirm button to the cleanup after a positive
 * answer. The command and id key given at construction decide what is sent and which answers are
 * heard; the rest is common to both. Send shows the loader, and a refusal hides it and leaves the
 * form open. A positive answer closes the club in the lobby and asks for the clubs again.
 */
#include "client/clubs/ClubExitForm.h"

#include "client/clubs/ClubForms.h"
#include "client/clubs/ClubsCommands.h"
#include "client/lobby/LobbyCommands.h"
#include "client/lobby/LobbyManager.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/ui/LoaderIndicator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace client {

void ClubExitForm::OnEnable() {
    // Written at each enabling, so the field follows a change of the current club.
    if (clubId)
        clubId->text(MyInfo::clubId);
    if (disbandButton)
        click_ = disbandButton->onClick.Subscribe([this] { Send(); });
    response_ = SFS::ExtensionResponseReceived.Subscribe(
        [this](const std::string& cmd, const realtime::DataObject& params, RoomPtr room) {
            OnExtensionRecieved(cmd, params, std::move(room));
        });
}

void ClubExitForm::OnDisable() {
    click_ = {};
    response_ = {};
}

void ClubExitForm::Send() {
    LoaderIndicator::showLoader();
    realtime::DataObject params;
    params.PutUtfString(idKey_, clubId ? clubId->text() : "");
    SFS::SendExtensionRequest(command_, params);
}

void ClubExitForm::OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params,
                                       RoomPtr) {
    if (cmd != command_)
        return;
    // Refusals are handled before the club id is compared, so a refusal need not name the club.
    if (!club_forms::Status(params)) {
        LoaderIndicator::hideLoader();
        club_forms::ShowRefusal(cmd, params);
        return;
    }
    // An answer about another club than the one open here is not this form's.
    if (params.GetOr(clubs_commands::kAnsweredClubIdKey, "") != MyInfo::clubId)
        return;
    for (const auto& object : objToDisable)
        club_forms::SetShown(object, false);
    if (LobbyManager::instance)
        LobbyManager::instance->OnClubClose();
    SFS::SendExtensionRequest(lobby_commands::kClubDetails, {});
    gameObject()->SetActive(false);
}

} // namespace client
