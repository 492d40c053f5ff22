/*
 * Runs one open table's view from naming to closing. Leaving, switching and the server's removal
 * of the room all end in `Close`, which takes the table off the shared list and then loads the
 * lobby, or removes this view and joins the next table. The flags `leaving_` and `closed_` keep
 * those paths from running twice, and `switchingTo_` and `closingReason_` carry what an earlier
 * step decided.
 */
#include "client/teenpatti/Table.h"

#include "client/services/Localization.h"
#include "client/session/CommonHandler.h"
#include "client/session/ConnectionRetry.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/teenpatti/SFSManager.h"
#include "client/teenpatti/TableCommands.h"
#include "client/teenpatti/TableTexts.h"
#include "client/teenpatti/TableToggle.h"
#include "client/ui/LoaderIndicator.h"
#include "client/ui/Toast.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "realtime/Room.h"

namespace client {

// The manager filters responses by this name and `Close` erases the table by it, so all the copies
// must change together.
void Table::tableName(const std::string& name) {
    tableName_ = name;
    if (sfsManager)
        sfsManager->roomName = name;
    if (connectionRetry)
        connectionRetry->roomName = name;
    gameObject()->name = name;
}

void Table::OnEnable() {
    selected_ = TableToggle::onTableToggleSelected.Subscribe(
        [this](const std::string& name) { onTableSeelcted(name); });
    removed_ = SFS::RoomRemoved.Subscribe([this](RoomPtr room) {
        if (room && room->name() == tableName_)
            OnRoomRemoved();
    });
    // An unset `clubCreator` hides the button, as another user's name does.
    if (disbandButton)
        disbandButton->gameObject()->SetActive(MyInfo::clubCreator &&
                                               *MyInfo::clubCreator == MyInfo::username);
}

void Table::OnDisable() {
    selected_ = {};
    removed_ = {};
}

void Table::onTableSeelcted(const std::string& name) {
    // Every open table hears the selection and sets its own order, so the others drop back without
    // being told separately.
    if (canvas)
        canvas->sortingOrder = name == tableName_ ? kFrontOrder : kBackOrder;
}

void Table::OnRemoveRoom() {
    // With no confirm panel bound, the request goes out at once.
    if (removeConfirm) {
        removeConfirm->SetActive(true);
        return;
    }
    ConfirmRemoveRoom();
}

void Table::ConfirmRemoveRoom() {
    if (removeConfirm)
        removeConfirm->SetActive(false);
    if (sfsManager)
        sfsManager->Send(table_commands::kRemoveRoom, realtime::DataObject{});
}

void Table::OnSwitchTable() {
    if (sfsManager)
        sfsManager->SwitchTable();
}

void Table::SwitchTo(const std::string& room) {
    // Set before leaving, because `Close` reads it to choose between the next table and the lobby.
    switchingTo_ = room;
    OnLeave();
}

void Table::OnTableClosing(const std::string& why) {
    closingReason_ = why;
    if (sfsManager)
        sfsManager->ShowNotice(why);
}

void Table::OnRoomRemoved() {
    Toast::Show(closingReason_.empty() ? Localization::GetString(table_texts::kGameOver)
                                       : closingReason_);
    Close();
}

void Table::OnLeave() {
    // A repeated call while the leave is pending sends no second request.
    if (leaving_)
        return;
    leaving_ = true;
    LoaderIndicator::showLoader();
    RoomPtr room;
    for (const RoomPtr& joined : SFS::joinedRooms())
        if (joined && joined->name() == tableName_)
            room = joined;
    engine::Debug::Log("leve room");
    // The answer may come after this view is gone, so the callbacks hold a `Ref` and test it
    // instead of capturing `this`. A failed leave closes the view too.
    engine::Ref<Table> self = this;
    SFS::LeaveRoom(
        room,
        [self] {
            if (self)
                self->Close();
        },
        [self](const std::string&) {
            if (self)
                self->Close();
        });
}

void Table::Close() {
    // The leave answer and the room's removal can both arrive; the second one does nothing.
    if (closed_)
        return;
    closed_ = true;
    LoaderIndicator::hideLoader();
    // Erased before the test below, so the last table finds the list empty and goes to the lobby.
    CommonHandler::tables.erase(tableName_);
    // A switch opens its table in this one's place, also when it was the only one.
    if (switchingTo_.empty() && CommonHandler::tables.empty()) {
        engine::SceneManager::LoadSceneAsync(CommonHandler::kLobbyScene);
        return;
    }
    if (engine::GameObject* tab = toggle.get()) {
        tab->SetParent(nullptr, false);
        engine::Destroy(tab);
    }
    CommonHandler::TableClosed(tableName_);
    // Joined only after this table has been erased and reported closed.
    if (!switchingTo_.empty())
        CommonHandler::JoinTable(switchingTo_);
    gameObject()->SetParent(nullptr, false);
    engine::Destroy(gameObject());
}

} // namespace client
