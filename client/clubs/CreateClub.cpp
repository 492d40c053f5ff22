/*
 * Sends the typed club name and description, and hides the form once the server accepts them. The
 * button and the answer event are both bound in OnEnable and released in OnDisable, so the form
 * acts only while it is enabled.
 */
#include "client/clubs/CreateClub.h"

#include "client/clubs/ClubForms.h"
#include "client/clubs/ClubsCommands.h"
#include "client/session/SFS.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace client {

void CreateClub::OnEnable() {
    if (createButton)
        click_ = createButton->onClick.Subscribe([this] { OnCreateClub(); });
    response_ = SFS::ExtensionResponseReceived.Subscribe(
        [this](const std::string& cmd, const realtime::DataObject& params, RoomPtr room) {
            OnExtensionRecieved(cmd, params, std::move(room));
        });
}

void CreateClub::OnDisable() {
    click_ = {};
    response_ = {};
}

void CreateClub::OnCreateClub() {
    realtime::DataObject params;
    // An input field that is not set is sent as empty text, so the request carries both keys in
    // either case.
    params.PutUtfString(clubs_commands::kClubNameKey, clubNameText ? clubNameText->text() : "");
    params.PutUtfString(clubs_commands::kDescriptionKey,
                        clubDescriptionText ? clubDescriptionText->text() : "");
    SFS::SendExtensionRequest(clubs_commands::kCreateClub, params);
}

void CreateClub::OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params,
                                     RoomPtr) {
    if (cmd != clubs_commands::kCreateClub)
        return;
    if (!club_forms::Status(params)) {
        // The form stays open after a refusal and the typed texts are not touched, so the player
        // can change them and send again.
        club_forms::ShowRefusal(cmd, params);
        return;
    }
    gameObject()->SetActive(false);
}

} // namespace client
