/*
 * Fills the selected club's header and keeps the session's copy in step. The setters for creator,
 * amount and id also write to MyInfo, while the name stays local. Balance events received while
 * enabled take a shorter path, through ShowAmount alone.
 */
#include "client/lobby/ClubDetail.h"

#include "client/lobby/ClubAmountUpdates.h"
#include "client/lobby/NumberText.h"
#include "client/services/Localization.h"
#include "client/session/MyInfo.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace client {

namespace {

// Skips a widget that is not set. A GameObject is switched directly, another widget through the
// object that carries it.
template <class T> void Show(const engine::Ref<T>& widget, bool shown) {
    if (!widget)
        return;
    if constexpr (std::is_same_v<T, engine::GameObject>)
        widget->SetActive(shown);
    else
        widget->gameObject()->SetActive(shown);
}

} // namespace

void ClubDetail::OnEnable() {
    amountUpdated_ = ClubAmountUpdates::onClubAmountUpdated.Subscribe(
        [this](const std::string& id, double amount) {
            // The event carries an id because transfers of other clubs can arrive here too.
            if (id == clubId_)
                ShowAmount(amount);
        });
}

void ClubDetail::OnDisable() {
    amountUpdated_ = {};
}

// Comparing the creator with the signed-in username decides between the manager's controls and the
// member panel.
void ClubDetail::creator(const std::string& value) {
    creator_ = value;
    MyInfo::clubCreator = value;
    const bool manager = value == MyInfo::username;
    Show(createButton, manager);
    Show(clubAddAmountButton, manager);
    Show(bottomPanel, manager);
    Show(memberPanel, !manager);
}

void ClubDetail::clubAmount(double value) {
    clubAmount_ = value;
    MyInfo::clubBalance = value;
    ShowAmount(value);
}

void ClubDetail::ShowAmount(double value) {
    for (const auto& label : clubAmountText)
        if (label)
            label->text = GeneralNumberText(value);
}

void ClubDetail::clubName(const std::string& value) {
    clubName_ = value;
    if (clubNameText)
        clubNameText->text = value;
}

void ClubDetail::clubId(const std::string& value) {
    clubId_ = value;
    MyInfo::clubId = value;
    if (clubIdText)
        clubIdText->text = Localization::GetString("lobby_club_id") + value;
}

} // namespace client
