/*
 * Shows the current club's trade record as a list that is rebuilt from each answer. OnGetTrade
 * only sends the request; the answer arrives through the SFS event, subscribed in OnEnable and
 * given up in OnDisable, and OnExtensionRecieved turns each JSON text of it into one row. Request
 * and answer are linked by the command name alone.
 */
#include "client/clubs/ClubTradeRecord.h"

#include "client/clubs/ClubForms.h"
#include "client/clubs/ClubRecords.h"
#include "client/clubs/ClubsCommands.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/ui/ListContainer.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"

namespace client {

void ClubTradeRecord::OnEnable() {
    response_ = SFS::ExtensionResponseReceived.Subscribe(
        [this](const std::string& cmd, const realtime::DataObject& params, RoomPtr room) {
            OnExtensionRecieved(cmd, params, std::move(room));
        });
}

void ClubTradeRecord::OnDisable() {
    response_ = {};
}

void ClubTradeRecord::OnGetTrade() {
    realtime::DataObject params;
    params.PutUtfString(clubs_commands::kClubIdKey, MyInfo::clubId);
    SFS::SendExtensionRequest(clubs_commands::kTradeRecord, params);
}

void ClubTradeRecord::OnExtensionRecieved(const std::string& cmd,
                                          const realtime::DataObject& params, RoomPtr) {
    if (cmd != clubs_commands::kTradeRecord)
        return;
    club_forms::SetShown(tradeObj, true);
    if (!tradeRecordParent)
        return;
    // The old rows go before the data is looked at, so an answer without "data" leaves an empty
    // list rather than the transfers of an earlier answer.
    ListContainer::Clear(tradeRecordParent.get());
    const std::vector<std::string>* trades =
        params.TryGet<std::vector<std::string>>(clubs_commands::kDataKey);
    if (!trades || !tradeRow)
        return;
    for (const std::string& text : *trades) {
        std::string error;
        const std::optional<LoadTradeData> trade = LoadTradeData::FromJson(text, error);
        if (!trade) {
            engine::Debug::LogError("Trade record: " + error);
            // An unreadable record costs only its own row; the records after it are still listed.
            continue;
        }
        TradeRecordItemList* row = tradeRow.Instantiate(tradeRecordParent.get());
        row->from(trade->from);
        row->isSendOut = trade->isSendOut;
        row->to(trade->to);
        row->amount(trade->amount);
        row->date(trade->date);
        row->gameObject()->SetActive(true);
    }
}

} // namespace client
