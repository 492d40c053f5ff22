/*
 * Lists the club's members and moves chips between the club and the ticked ones. Ticks arrive by
 * event and collect in `playername`; OnSendOut and OnClaimBack both pass through Transfer, which
 * sends those names with the typed amount. An accepted transfer asks for the members again, closes
 * its panel and announces the club's new balance. Member answers go into ClubsCache first, and
 * RebuildMembers then brings the rows into line with the cache.
 */
#include "client/clubs/Counter.h"

#include "client/clubs/ClubForms.h"
#include "client/clubs/ClubRecords.h"
#include "client/clubs/ClubsCache.h"
#include "client/clubs/ClubsCommands.h"
#include "client/lobby/ClubAmountUpdates.h"
#include "client/services/Localization.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/ui/ListContainer.h"
#include "client/ui/LoaderIndicator.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"

#include <algorithm>
#include <set>

namespace client {

// A reference, not a second event: invoking it here reaches the subscribers of the lobby's event.
engine::StaticEvent<const std::string&, double>& Counter::onClubAmountUpdated =
    ClubAmountUpdates::onClubAmountUpdated;

void Counter::OnEnable() {
    response_ = SFS::ExtensionResponseReceived.Subscribe(
        [this](const std::string& cmd, const realtime::DataObject& params, RoomPtr room) {
            OnExtensionRecieved(cmd, params, std::move(room));
        });
    // The event belongs to the row type and not to one row, so a single subscription hears the
    // ticks and the name tells whose box changed.
    ticked_ = TradeItemList::OnValueChance.Subscribe(
        [this](const std::string& name, bool ticked) { OnTicked(name, ticked); });
}

void Counter::OnDisable() {
    response_ = {};
    ticked_ = {};
}

void Counter::GetClubMemberDetail() {
    realtime::DataObject params;
    params.PutUtfString(clubs_commands::kClubIdKey, MyInfo::clubId);
    SFS::SendExtensionRequest(clubs_commands::kGetClubMemberDetail, params);
    playername.clear();
}

// Keeps each name at most once, whatever is reported twice: ticking A, B and A again leaves A, B,
// and unticking A then leaves B.
void Counter::OnTicked(const std::string& name, bool ticked) {
    const auto found = std::find(playername.begin(), playername.end(), name);
    if (ticked && found == playername.end())
        playername.push_back(name);
    else if (!ticked && found != playername.end())
        playername.erase(found);
}

void Counter::OnSendOut() {
    Transfer(clubs_commands::kSendOut, sendAmountField);
}

void Counter::OnClaimBack() {
    Transfer(clubs_commands::kClaimBack, claimAmountField);
}

// Without a ticked member it returns silently, before the amount is even read; only a bad amount
// brings a warning. A field that is not set counts as empty text.
void Counter::Transfer(const char* command, const engine::Ref<engine::InputField>& field) {
    if (playername.empty())
        return;
    const std::optional<double> amount = club_forms::ParseAmount(field ? field->text() : "");
    if (!amount) {
        club_forms::WarnNotAnAmount();
        return;
    }
    realtime::DataObject params;
    params.PutDouble(clubs_commands::kAmountKey, *amount);
    params.PutUtfString(clubs_commands::kClubIdKey, MyInfo::clubId);
    params.PutUtfStringArray(clubs_commands::kUsersKey, playername);
    SFS::SendExtensionRequest(command, params);
}

void Counter::OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params,
                                  RoomPtr) {
    if (cmd == clubs_commands::kGetClubMemberDetail) {
        // Both lists are replaced together, an absent one by an empty list, so new names are not
        // paired with the records of an earlier answer.
        ClubsCache::users = params.GetOr(clubs_commands::kUsersKey, std::vector<std::string>{});
        ClubsCache::data = params.GetOr(clubs_commands::kDataKey, std::vector<std::string>{});
        LoaderIndicator::hideLoader();
        RebuildMembers();
    } else if (cmd == clubs_commands::kSendOut) {
        OnTransferAnswer(cmd, params, sendOutObj);
    } else if (cmd == clubs_commands::kClaimBack) {
        OnTransferAnswer(cmd, params, claimbackObj);
    }
}

// Handles both transfer answers; `panel` is the one that belongs to the command. A refusal returns
// early, so the panel stays open, the ticks stay and the members are not asked for again.
void Counter::OnTransferAnswer(const std::string& cmd, const realtime::DataObject& params,
                               const engine::Ref<engine::GameObject>& panel) {
    // A claim-back answer may come without "status"; only an explicit false refuses it.
    const bool refused = cmd == clubs_commands::kSendOut
                             ? !club_forms::Status(params)
                             : !params.GetOr(clubs_commands::kStatusKey, true);
    if (refused) {
        club_forms::ShowRefusal(cmd, params);
        return;
    }
    // Done before the club's detail is read, because the transfer has already been accepted: an
    // unreadable detail loses only the balance event, while the members are still refreshed and
    // the panel closes.
    GetClubMemberDetail();
    club_forms::SetShown(panel, false);
    std::string error;
    const std::optional<LoadClubDetail> club =
        LoadClubDetail::FromJson(params.GetOr(clubs_commands::kClubDetailKey, ""), error);
    if (!club) {
        engine::Debug::LogError(cmd + ": " + error);
        return;
    }
    onClubAmountUpdated.Invoke(MyInfo::clubId, club->clubAmount);
}

// Updates the list in place: rows are found by user name, missing ones are added and those no
// longer in the club are removed. The total counts the names received, so it can exceed the number
// of rows when records are missing or unreadable.
void Counter::RebuildMembers() {
    const std::vector<std::string>& users = ClubsCache::users;
    if (totalMemberText)
        totalMemberText->text =
            Localization::GetString("club_member_count") + std::to_string(users.size());
    if (!tradeParent || !tradeRow)
        return;
    // Entry k of both lists is read, so the shorter one sets the limit: with 5 names and 3
    // records, k runs from 0 to 2.
    const std::size_t count = std::min(users.size(), ClubsCache::data.size());
    for (std::size_t k = 0; k < count; ++k) {
        std::string error;
        std::optional<MemberData> member = MemberData::FromJson(ClubsCache::data[k], error);
        if (!member) {
            engine::Debug::LogError("Counter: " + error);
            continue;
        }
        auto [row, added] = ListContainer::FindOrAdd<TradeItemList>(
            tradeParent.get(), tradeRow,
            [&](const TradeItemList& existing) { return existing.username() == users[k]; });
        if (added)
            row->username(users[k]);
        row->clubAmount(member->playerClubAmount);
        row->resetToggle();
        // A new row becomes visible only once its texts are set.
        if (added) {
            row->referral("");
            row->gameObject()->SetActive(true);
        }
    }
    // Built from all the names, not just the first `count`, so a member whose record is missing or
    // unreadable keeps the row he already had.
    const std::set<std::string> listed(users.begin(), users.end());
    std::vector<TradeItemList*> rows = ListContainer::Rows<TradeItemList>(tradeParent.get());
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (!listed.contains((*it)->username()))
            ListContainer::Remove(tradeParent.get(), (*it)->gameObject());
}

} // namespace client
