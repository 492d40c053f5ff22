/*
 * Keeps one club's values in a list row and mirrors the name, description and member count to the
 * labels that are set. While enabled, a click on its button is passed on as the static onClubClick
 * event with the row itself.
 */
#include "client/lobby/ClubItemList.h"

#include "client/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace client {

engine::StaticEvent<ClubItemList*> ClubItemList::onClubClick;

void ClubItemList::clubName(const std::string& value) {
    clubName_ = value;
    if (clubNameText)
        clubNameText->text = value;
}

void ClubItemList::clubDescription(const std::string& value) {
    clubDescription_ = value;
    if (clubDescriptionText)
        clubDescriptionText->text = value;
}

// The count comes separately because the map may hold fewer members than the club has.
void ClubItemList::joinedPlayer(const std::map<std::string, LoadPlayerClubData>& value,
                                std::size_t count) {
    joinedPlayer_ = value;
    if (clubMemberText)
        clubMemberText->text = Localization::GetString("lobby_members") + std::to_string(count);
}

void ClubItemList::OnEnable() {
    if (button)
        click_ = button->onClick.Subscribe([this] { onClubClick.Invoke(this); });
}

void ClubItemList::OnDisable() {
    click_ = {};
}

} // namespace client
