/*
 * Sends the amount typed into the form as a chip request and tells the player how the server
 * answered. While the component is enabled, a press goes through OnRequest, which parses the field
 * and sends, and the response event goes through OnExtensionRecieved, which picks out this
 * command's answer. The form stays open after a bad amount or a refusal and closes only on a
 * positive answer.
 */
#include "client/clubs/ClubAmountRequest.h"

#include "client/clubs/ClubForms.h"
#include "client/clubs/ClubsCommands.h"
#include "client/services/Localization.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/ui/Warning.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace client {

void ClubAmountRequest::OnEnable() {
    if (requestButton)
        click_ = requestButton->onClick.Subscribe([this] { OnRequest(); });
    response_ = SFS::ExtensionResponseReceived.Subscribe(
        [this](const std::string& cmd, const realtime::DataObject& params, RoomPtr room) {
            OnExtensionRecieved(cmd, params, std::move(room));
        });
}

void ClubAmountRequest::OnDisable() {
    click_ = {};
    response_ = {};
}

void ClubAmountRequest::OnRequest() {
    const std::optional<double> amount =
        club_forms::ParseAmount(clubAmountField ? clubAmountField->text() : "");
    if (!amount) {
        club_forms::WarnNotAnAmount();
        return;
    }
    realtime::DataObject params;
    params.PutUtfString(clubs_commands::kClubIdKey, MyInfo::clubId);
    params.PutDouble(clubs_commands::kAmountKey, *amount);
    SFS::SendExtensionRequest(clubs_commands::kClubAmountRequest, params);
}

void ClubAmountRequest::OnExtensionRecieved(const std::string& cmd,
                                            const realtime::DataObject& params, RoomPtr) {
    // The event also carries the answers to other commands, which are passed over here.
    if (cmd != clubs_commands::kClubAmountRequest)
        return;
    if (!club_forms::Status(params)) {
        club_forms::ShowRefusal(cmd, params);
        return;
    }
    // The demo approves a manager's small request at once; others wait for the administrator.
    const bool approved = params.ContainsKey(clubs_commands::kApprovedKey) &&
                          params.GetBool(clubs_commands::kApprovedKey);
    // An answer without the approval key counts as not approved, so the player reads that the
    // request was sent.
    Warning::Show(Localization::GetString(approved ? "club_amount_request_approved"
                                                   : "club_amount_request_sent"));
    gameObject()->SetActive(false);
}

} // namespace client
