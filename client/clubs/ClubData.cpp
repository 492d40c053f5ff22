#include "client/clubs/ClubData.h"

#include "client/clubs/CalendarDays.h"
#include "client/clubs/CalendarGenerator.h"
#include "client/clubs/ClubRecords.h"
#include "client/clubs/ClubsCache.h"
#include "client/clubs/ClubsCommands.h"
#include "client/lobby/NumberText.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/ui/ListContainer.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Label.h"

#include <cstdio>
#include <ctime>

namespace client {

namespace {

std::string TodayText() {
    const engine::DateTime today = engine::Clock::Now();
    return calendar_days::DateText(today.year, today.month, today.day);
}

// The device's minutes east of UTC on `day` ("2026/02/01"), at its noon: zones change their
// offset at night. The server turns the device's days into UTC times with it.
int UtcOffsetOn(const std::string& day) {
    std::tm local{};
    if (std::sscanf(day.c_str(), "%d/%d/%d", &local.tm_year, &local.tm_mon, &local.tm_mday) == 3) {
        local.tm_year -= 1900;
        local.tm_mon -= 1;
        local.tm_hour = 12;
        local.tm_isdst = -1;
        if (std::mktime(&local) != -1)
            return static_cast<int>(local.tm_gmtoff / 60);
    }
    // Not a calendar day: today's offset is the nearest guess.
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}

} // namespace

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
    OnDateSelected(TodayText());
}

void ClubData::OnDateSelected(const std::string& day) {
    const std::string today = TodayText();
    if (dateText)
        dateText->text = day + " - " + today;
    date = day;
    realtime::DataObject params;
    params.PutUtfString(clubs_commands::kClubIdKey, MyInfo::clubId);
    params.PutUtfString(clubs_commands::kFromKey, day);
    params.PutUtfString(clubs_commands::kToKey, today);
    params.PutInt(clubs_commands::kUtcOffsetKey, UtcOffsetOn(day));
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
