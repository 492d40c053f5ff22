/*
 * Joins rooms on the game server and turns a successful join into a table view, recorded by room
 * name in the static map `tables`. A join starts in Start, in the lobby list's event or in
 * JoinTable, and its success callback reaches generate through createTable and the current
 * `instance`. TableClosed and leaveRooms work on the same map: the first expects the closed
 * table's entry to be gone already, the second removes entries itself as it leaves the rooms one
 * by one.
 */
#include "client/session/CommonHandler.h"

#include "client/lobby/GameTableItemList.h"
#include "client/lobby/LobbyManager.h"
#include "client/services/AudioPlayer.h"
#include "client/services/Localization.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/teenpatti/Table.h"
#include "client/teenpatti/TableToggle.h"
#include "client/ui/LoaderIndicator.h"
#include "client/ui/Warning.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "realtime/Room.h"

namespace client {

std::map<std::string, engine::Ref<engine::GameObject>> CommonHandler::tables;
engine::Ref<CommonHandler> CommonHandler::instance;

namespace {

const bool registered = [] {
    // Both statics are cleared together, so no host or view from before a reset is found after it.
    engine::ProcessState::Register(&CommonHandler::tables, [] {
        CommonHandler::tables.clear();
        CommonHandler::instance = {};
    });
    return true;
}();

// Leaves the order alone when the view is gone or has no Table or canvas.
void SetOrder(const engine::Ref<engine::GameObject>& view, int order) {
    if (view)
        if (auto* table = view->GetComponent<Table>(); table && table->canvas)
            table->canvas->sortingOrder = order;
}

} // namespace

void CommonHandler::OnEnable() {
    // The host enabled last receives the static calls.
    instance = this;
    joinTable_ = GameTableItemList::OnJoinNewTable.Subscribe([this] {
        if (commonTableObject && commonTableObject->activeSelf())
            commonTableObject->SetActive(false);
        Join(LobbyManager::roomName);
    });
}

void CommonHandler::OnDisable() {
    joinTable_ = {};
}

void CommonHandler::Start() {
    // The map is static and outlives the scene. An entry left from an earlier visit would make
    // Join take this for a further table and could make generate refuse the room as held.
    tables.clear();
    Join(LobbyManager::roomName);
    if (addButton)
        addButton->gameObject()->SetActive(MyInfo::clubCreator &&
                                           *MyInfo::clubCreator == MyInfo::username);
}

void CommonHandler::JoinTable(const std::string& room) {
    if (CommonHandler* host = instance.get())
        host->Join(room);
}

void CommonHandler::Join(const std::string& room) {
    // Taken before the request, because createTable fills the map before the callback looks at it;
    // tested there, the first table would not count as first and the music would not start.
    const bool first = tables.empty();
    // The answer may come after this component is gone; the reference is then empty and a refusal
    // goes to the warning box.
    engine::Ref<CommonHandler> self = this;
    SFS::JoinRoom(
        room,
        [first](RoomPtr room) {
            createTable(room->name());
            if (first) {
                engine::Debug::Log("Joined Successfully");
                AudioPlayer::PlayMusic("music");
            }
        },
        [self](const std::string& message) {
            LoaderIndicator::hideLoader();
            engine::Debug::Log("Eror In Room Join " + message);
            // The player sees why no table opened: on an empty scene beside the way back, over
            // the tables he holds in the warning box.
            CommonHandler* host = self.get();
            if (host && tables.empty() && host->joinRefused) {
                if (host->joinRefusedText)
                    host->joinRefusedText->text = Localization::ServerText(message);
                host->joinRefused->SetActive(true);
            } else {
                Warning::Show(Localization::ServerText(message));
            }
        });
}

void CommonHandler::createTable(const std::string& tableName) {
    if (CommonHandler* host = instance.get())
        host->generate(tableName);
}

void CommonHandler::generate(const std::string& tableName) {
    if (tables.size() >= kMaxTables || tables.count(tableName) != 0 || !gameTableObject)
        return;
    // A join that worked takes away the message of an earlier refusal.
    if (joinRefused)
        joinRefused->SetActive(false);
    Table* view = gameTableObject.Instantiate(gameTableParent.get());
    if (view->canvas)
        view->canvas->sortingOrder = Table::kFrontOrder;
    view->tableName(tableName);
    view->gameObject()->SetActive(true);
    // The new view is not in the map yet, so just the older ones go to the back; inserted before
    // this loop, it would be sent back with them.
    for (const auto& [name, other] : tables)
        SetOrder(other, Table::kBackOrder);
    tables[tableName] = view->gameObject();
    if (tableToggle) {
        TableToggle* tab = tableToggle.Instantiate(toggleParent.get());
        tab->tableName(tableName);
        tab->table = view->gameObject();
        tab->gameObject()->SetActive(true);
        view->toggle = tab->gameObject();
        // Sent last, when the map entry, the tab's name and the links between tab and view are in
        // place for the listeners.
        TableToggle::onTableToggleSelected.Invoke(tableName);
    }
    // The size includes the new table: the third makes it 3 and hides the tab.
    if (plusIcon && tables.size() >= kMaxTables)
        plusIcon->SetActive(false);
    LoaderIndicator::hideLoader();
}

void CommonHandler::TableClosed(const std::string& tableName) {
    CommonHandler* host = instance.get();
    if (!host)
        return;
    if (host->plusIcon && tables.size() < kMaxTables)
        host->plusIcon->SetActive(true);
    // The map is sorted by name, so with "b1" and "a2" left, "a2" comes to the front. While the
    // closed name is still in the map, no other table is selected.
    if (!tables.empty() && tables.count(tableName) == 0)
        TableToggle::onTableToggleSelected.Invoke(tables.begin()->first);
}

// Handles one table per call and is called again from the server's answer, until the map is empty
// and the lobby loads.
void CommonHandler::leaveRooms() {
    if (tables.empty()) {
        engine::Debug::Log("--- > ");
        engine::SceneManager::LoadSceneAsync(kLobbyScene);
        return;
    }
    // Copied, since erasing the entry destroys its key. The entry goes before the answer comes, so
    // the map shrinks on a failure as well and the chain comes to an end.
    const std::string name = tables.begin()->first;
    tables.erase(tables.begin());
    engine::Debug::Log(std::to_string(tables.size()) + "  roomName  " + name);
    RoomPtr room;
    for (const RoomPtr& joined : SFS::joinedRooms())
        if (joined && joined->name() == name)
            room = joined;
    engine::Ref<CommonHandler> self = this;
    SFS::LeaveRoom(
        room,
        [self] {
            engine::Debug::Log("success");
            if (self)
                self->leaveRooms();
        },
        [self](const std::string&) {
            // A failure goes on with the next table, so one room that cannot be left does not
            // block the way to the lobby.
            engine::Debug::Log("failure");
            if (self)
                self->leaveRooms();
        });
}

// Goes by the session's joined rooms instead of `tables` and loads the lobby without waiting for
// answers. The map keeps its entries here; Start clears it on the next visit.
void CommonHandler::leaveAllRoom() {
    LoaderIndicator::showLoader();
    for (const RoomPtr& room : SFS::joinedRooms())
        SFS::LeaveRoom(room);
    engine::SceneManager::LoadSceneAsync(kLobbyScene);
}

} // namespace client
