/*
 * Shows one join request and sends the manager's answer to it. While the component is enabled the
 * two buttons lead to Yes and No, which differ only in the flag they pass to Answer. Answer sends
 * the stored user name and then removes the row without waiting for a reply, so the name must be
 * set before a button is pressed.
 */
#include "client/clubs/MemberRequestItemList.h"

#include "client/clubs/ClubsCommands.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/ui/ListContainer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace client {

void MemberRequestItemList::username(const std::string& value) {
    username_ = value;
    if (usernameText)
        usernameText->text = value;
}

void MemberRequestItemList::referralId(const std::string& value) {
    referralId_ = value;
    if (referralIdText)
        referralIdText->text = value;
}

void MemberRequestItemList::OnEnable() {
    if (yesButton)
        yes_ = yesButton->onClick.Subscribe([this] { Yes(); });
    if (noButton)
        no_ = noButton->onClick.Subscribe([this] { No(); });
}

void MemberRequestItemList::OnDisable() {
    yes_ = {};
    no_ = {};
}

void MemberRequestItemList::Yes() {
    Answer(true);
}

void MemberRequestItemList::No() {
    Answer(false);
}

void MemberRequestItemList::Answer(bool join) {
    // The decline names the request as the accept does, so the server knows which one it ends.
    realtime::DataObject params;
    params.PutUtfString(clubs_commands::kUsernameKey, username_);
    // The club is read when the answer is given, not when the row was filled.
    params.PutUtfString(clubs_commands::kAnsweredClubIdKey, MyInfo::clubId);
    params.PutBool(clubs_commands::kJoinKey, join);
    SFS::SendExtensionRequest(clubs_commands::kJoinClub, params);
    engine::GameObject* row = gameObject();
    // A row inside a list leaves through the list's container; a row without a parent is destroyed
    // directly.
    if (engine::GameObject* list = row->parent())
        ListContainer::Remove(list, row);
    else
        engine::Destroy(row);
}

} // namespace client
