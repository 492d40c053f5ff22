/*
 * Sends a request to join the club with the typed id and closes the form when the server accepts
 * the request. Sending and answering are separate steps, joined by the command name; both bindings
 * are made in OnEnable and released in OnDisable. A refusal leaves the form open for another try.
 */
#include "client/clubs/JoinClub.h"

#include "client/clubs/ClubForms.h"
#include "client/clubs/ClubsCommands.h"
#include "client/services/Localization.h"
#include "client/session/SFS.h"
#include "client/ui/Warning.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace client {

void JoinClub::OnEnable() {
    if (joinClubButton)
        click_ = joinClubButton->onClick.Subscribe([this] { OnJoinClub(); });
    response_ = SFS::ExtensionResponseReceived.Subscribe(
        [this](const std::string& cmd, const realtime::DataObject& params, RoomPtr room) {
            OnExtensionRecieved(cmd, params, std::move(room));
        });
}

void JoinClub::OnDisable() {
    click_ = {};
    response_ = {};
}

void JoinClub::OnJoinClub() {
    realtime::DataObject params;
    // The id goes out as typed, without a check here; a field that is not set gives empty text.
    params.PutUtfString(clubs_commands::kClubIdKey, clubId ? clubId->text() : "");
    SFS::SendExtensionRequest(clubs_commands::kClubRequest, params);
}

void JoinClub::OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params,
                                   RoomPtr) {
    if (cmd != clubs_commands::kClubRequest)
        return;
    if (!club_forms::Status(params)) {
        club_forms::ShowRefusal(cmd, params);
        return;
    }
    // Acceptance means only that the request was placed, so no club data is changed here.
    Warning::Show(Localization::GetString("club_join_request_sent"));
    gameObject()->SetActive(false);
}

} // namespace client
