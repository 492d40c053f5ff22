/*
 * Asks the table's room for its live results and rebuilds the panel from each accepted answer.
 * Enabling subscribes before it sends the first request, and the button sends the same request
 * again. An answer passes the command and room check, then the decoder, and only then replaces the
 * rows, so one that does not decode leaves the previous results on show.
 */
#include "client/teenpatti/RealTimeResult.h"

#include "client/session/SFS.h"
#include "client/teenpatti/SFSManager.h"
#include "client/ui/ListContainer.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "realtime/Room.h"

namespace client {

void RealTimeResult::OnEnable() {
    if (realTimeButton)
        click_ = realTimeButton->onClick.Subscribe([this] { GetRealTime(); });
    response_ = SFS::ExtensionResponseReceived.Subscribe(
        [this](const std::string& cmd, const realtime::DataObject& params, RoomPtr room) {
            OnExtensionRecieved(cmd, params, std::move(room));
        });
    GetRealTime();
}

void RealTimeResult::OnDisable() {
    click_ = {};
    response_ = {};
}

void RealTimeResult::GetRealTime() {
    if (sfsManager)
        sfsManager->Send(table_reports::kLiveResults, realtime::DataObject{});
}

void RealTimeResult::OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params,
                                         RoomPtr room) {
    // Without a manager there is no room name to compare, so answers are ignored, just as
    // `GetRealTime` sends nothing then.
    if (cmd != table_reports::kLiveResults || !room || !sfsManager ||
        room->name() != sfsManager->roomName)
        return;
    auto decoded = DecodeTableReport(cmd, params);
    if (!decoded.message) {
        engine::Debug::LogError("Table " + sfsManager->roomName + ": dropped " + decoded.error);
        return;
    }
    // Relies on the command check above: `std::get` throws if the decoded record is of another
    // type.
    Show(std::get<LiveResultsData>(*decoded.message));
}

void RealTimeResult::Show(const LiveResultsData& results) {
    last_ = results;
    if (engine::GameObject* list = realTimeParent.get()) {
        ListContainer::Clear(list);
        // Row k takes its name and both amounts from the same index, so `winAmount` and `buyIn`
        // must be at least as long as `username`.
        for (std::size_t k = 0; resultRow && k < results.username.size(); ++k) {
            RealTimeResultItem* row = resultRow.Instantiate(list);
            row->username(results.username[k]);
            row->winAmount(RealTimeResultItem::Format(results.winAmount[k]));
            row->buyIn(RealTimeResultItem::Format(results.buyIn[k]));
            row->gameObject()->SetActive(true);
        }
    }
    if (engine::GameObject* list = spectatorParent.get()) {
        ListContainer::Clear(list);
        for (std::size_t k = 0; spectatorRow && k < results.spectator.size(); ++k) {
            VisitorsItemList* row = spectatorRow.Instantiate(list);
            row->username(results.spectator[k]);
            row->avatar(results.avatar[k]);
            row->gameObject()->SetActive(true);
        }
    }
    if (ExtensionCountdown* countdown = extensionTimer.get()) {
        // A `remainingTime` of 0 clears the count even if seconds came with it. Otherwise
        // `remainingSeconds` is preferred, and without it `remainingTime` is multiplied by 60: 5
        // begins a count of 300.
        if (results.remainingTime == 0)
            countdown->Clear();
        else
            countdown->Begin(results.remainingSeconds.value_or(results.remainingTime * 60));
    }
}

} // namespace client
