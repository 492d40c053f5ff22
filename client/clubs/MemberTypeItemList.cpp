/*
 * Turns a button click into a static event carrying `type` as it stands at the click, so listeners
 * need no reference to the single buttons.
 */
#include "client/clubs/MemberTypeItemList.h"

#include "engine/ui/Button.h"

namespace client {

engine::StaticEvent<MemberDataType> MemberTypeItemList::OnMemberSelected;

void MemberTypeItemList::OnEnable() {
    if (memberButton)
        click_ = memberButton->onClick.Subscribe([this] { OnMemberSelected.Invoke(type); });
}

void MemberTypeItemList::OnDisable() {
    click_ = {};
}

} // namespace client
