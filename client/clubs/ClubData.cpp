/*
 * Asks the server for the club's statistics from a start day to today and fills the labels and the
 * game list from the answer. Both ways in end in OnDateSelected: OnGetClubData passes today's
 * text, and the calendar's event passes the picked day. The answer comes later through the
 * response event, is stored in ClubsCache and is then drawn by Show. ClubLedgerExport reads the
 * range kept in date and endDate for its own requests.
 */
#include "client/clubs/ClubData.h"

#include "client/clubs/CalendarDays.h"
#include "client/clubs/CalendarGenerator.h"
#include "client/clubs/CalendarToday.h"
#include "client/clubs/ClubRecords.h"
#include "client/clubs/ClubsCache.h"
#include "client/clubs/ClubsCommands.h"
#include "client/lobby/NumberText.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/ui/ListContainer.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Label.h"

namespace client {

void ClubData::OnEnable() {
    response_ = SFS::ExtensionResponseReceived.Subscribe(
        [this](const std::string& cmd, const realtime::DataObject& params, RoomPtr room) {
            OnExtensionRecieved(cmd, params, std::move(room));
        });
    dateSelected_ = CalendarGenerator::DateSelected.Subscribe(
        [this](const std::string& day) { OnDateSelected(day); });
}

void ClubData::OnDisable() {
    response_ = {};
    dateSelected_ = {};
}

void ClubData::OnGetClubData() {
    OnDateSelected(calendar_days::TodayText());
}

void ClubData::OnDateSelected(const std::string& day) {
    // Read once, so that the label, endDate and the request name the same last day even when
    // midnight passes during the call.
    const std::string today = calendar_days::TodayText();
    if (dateText)
        dateText->text = day + " - " + today;
    date = day;
    endDate = today;
    realtime::DataObject params;
    params.PutUtfString(clubs_commands::kClubIdKey, MyInfo::clubId);
    params.PutUtfString(clubs_commands::kFromKey, day);
    params.PutUtfString(clubs_commands::kToKey, today);
    // The offset is that of the start day, which can differ from today's when the clocks changed
    // in between.
    params.PutInt(clubs_commands::kUtcOffsetKey, calendar_days::UtcOffsetOn(day));
    SFS::SendExtensionRequest(clubs_commands::kClubData, params);
}

void ClubData::OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params,
                                   RoomPtr) {
    if (cmd != clubs_commands::kClubData)
        return;
    const std::string* text = params.TryGet<std::string>(clubs_commands::kDataKey);
    if (text == nullptr) {
        engine::Debug::LogError("Club statistics: the answer has no \"data\"");
        return;
    }
    ClubsCache::clubData = *text;
    Show(*text);
}

void ClubData::Show(const std::string& text) {
    std::string error;
    // Parsing comes before any label is touched, so an unreadable answer leaves the earlier
    // figures standing.
    const std::optional<LoadClubData> statistics = LoadClubData::FromJson(text, error);
    if (!statistics) {
        engine::Debug::LogError("Club statistics: " + error);
        return;
    }
    if (gamePlayed)
        gamePlayed->text = std::to_string(statistics->gamePlayed);
    if (totalWinningText)
        totalWinningText->text = GeneralNumberText(statistics->totalPlayerWinning);
    if (feeText)
        feeText->text = GeneralNumberText(statistics->fee);
    // Without a parent or a row template only the totals are shown.
    if (!gameParent || !gameRow)
        return;
    // A new range replaces the games of the one before.
    ListContainer::Clear(gameParent.get());
    for (const ClubGameData& game : statistics->gameData) {
        ClubGameItemList* row = gameRow.Instantiate(gameParent.get());
        row->fee(game.fee);
        row->bootAmount(game.bootAmount);
        row->type(game.type);
        row->createdTime(game.createdTime);
        row->gameObject()->SetActive(true);
    }
}

} // namespace client
