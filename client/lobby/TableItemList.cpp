/*
 * Keeps the values of one table row, copies them to its widgets as they are set, and takes the
 * player into the table when the join button is clicked. A setter stores its value before it looks
 * at the widget, so the getters are right even when the widget is absent. The boot and fee texts
 * come from virtual methods, which lets a derived row change the wording without replacing the
 * setters. The click subscription is taken in OnEnable and given up in OnDisable.
 */
#include "client/lobby/TableItemList.h"

#include "client/lobby/LobbyManager.h"
#include "client/services/Localization.h"
#include "client/ui/LoaderIndicator.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"

namespace client {

namespace {

void Show(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (label)
        label->text = text;
}

} // namespace

void TableItemList::tableName(const std::string& value) {
    tableName_ = value;
    Show(tablenameText, value);
}

void TableItemList::tableType(const std::string& value) {
    tableType_ = value;
    Show(tableTypeText, value);
}

void TableItemList::boot(const std::string& value) {
    boot_ = value;
    Show(bootText, BootText(value));
}

// Reads totalPlayer at the moment of the call: with totalPlayer 5 and the value "3" the label
// shows "3/5", and a later change of totalPlayer does not redraw it.
void TableItemList::players(const std::string& value) {
    players_ = value;
    Show(playersText, value + "/" + std::to_string(totalPlayer));
}

void TableItemList::isGps(bool value) {
    isGps_ = value;
    if (gps)
        gps->isOn(value);
}

void TableItemList::isIp(bool value) {
    isIp_ = value;
    if (ip)
        ip->isOn(value);
}

// An empty fee text leaves the label as it is instead of clearing it, so with the base FeeText the
// label is not written at all.
void TableItemList::fee(std::int32_t value) {
    fee_ = value;
    const std::string text = FeeText(value);
    if (!text.empty())
        Show(feeText, text);
}

void TableItemList::minplayer(std::int32_t value) {
    minplayer_ = value;
    Show(minPlayerText, Localization::GetString("lobby_min_players") + std::to_string(value));
}

void TableItemList::buyin(std::int32_t value) {
    buyin_ = value;
    Show(buyInText, Localization::GetString("lobby_buy_in") + std::to_string(value));
}

std::string TableItemList::BootText(const std::string& value) const {
    return Localization::GetString("lobby_boot") + value;
}

std::string TableItemList::FeeText(std::int32_t) const {
    return {};
}

// The room name is stored before the scene is asked for, so it is in place whenever the load
// begins.
void TableItemList::OnJoin() {
    LoaderIndicator::showLoader();
    LobbyManager::roomName = tableName_;
    engine::SceneManager::LoadScene(LobbyManager::kGameplayScene);
}

void TableItemList::OnEnable() {
    if (joinButton)
        join_ = joinButton->onClick.Subscribe([this] { OnJoin(); });
}

// The click handler holds a bare `this`, so its subscription is not kept while the row is
// disabled.
void TableItemList::OnDisable() {
    join_ = {};
}

} // namespace client
