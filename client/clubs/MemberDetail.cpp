/*
 * Runs the member screen with its two tabs, the club's members and the pending join requests.
 * Opening a tab shows the loader, sends a request and switches the panels; the answer is stored in
 * ClubsCache, hides the loader and rebuilds that tab's rows. Choosing another statistic needs no
 * request, because the cached records hold all of them and the rows are simply rebuilt. Both
 * rebuilds match rows by user name, so existing rows are kept rather than created anew.
 */
#include "client/clubs/MemberDetail.h"

#include "client/clubs/ClubForms.h"
#include "client/clubs/ClubRecords.h"
#include "client/clubs/ClubsCache.h"
#include "client/clubs/ClubsCommands.h"
#include "client/clubs/MemberTypeItemList.h"
#include "client/services/Localization.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/ui/ListContainer.h"
#include "client/ui/LoaderIndicator.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <set>

namespace client {

namespace {

// Serves the requests that need nothing but the current club's id.
void SendForCurrentClub(const char* command) {
    realtime::DataObject params;
    params.PutUtfString(clubs_commands::kClubIdKey, MyInfo::clubId);
    SFS::SendExtensionRequest(command, params);
}

} // namespace

void MemberDetail::OnEnable() {
    response_ = SFS::ExtensionResponseReceived.Subscribe(
        [this](const std::string& cmd, const realtime::DataObject& params, RoomPtr room) {
            OnExtensionRecieved(cmd, params, std::move(room));
        });
    chosen_ = MemberTypeItemList::OnMemberSelected.Subscribe(
        [this](MemberDataType chosen) { OnMemberSelected(chosen); });
    // Each time the screen is enabled it starts with the fee; this sets the choice and its heading
    // but leaves the rows to the next rebuild.
    SetMemberDataType(MemberDataType::Fee);
}

void MemberDetail::OnDisable() {
    response_ = {};
    chosen_ = {};
}

// Acts only when the tab is switched on. The panel changes at once, so until the answer arrives it
// shows the rows of the last rebuild under the loader.
void MemberDetail::OnMemberClick(bool on) {
    if (!on)
        return;
    // Without notice: the tab toggle's own change is what calls this.
    if (memberToggle)
        memberToggle->SetIsOnWithoutNotify(true);
    LoaderIndicator::showLoader();
    SendForCurrentClub(clubs_commands::kGetClubMemberDetail);
    club_forms::SetShown(memberpanel, true);
    club_forms::SetShown(newMemberPanel, false);
}

void MemberDetail::OnNewMemberClick(bool on) {
    if (!on)
        return;
    LoaderIndicator::showLoader();
    SendForCurrentClub(clubs_commands::kGetAllClubRequest);
    club_forms::SetShown(memberpanel, false);
    club_forms::SetShown(newMemberPanel, true);
}

void MemberDetail::OnMemberSelected(MemberDataType chosen) {
    club_forms::SetShown(type, false);
    // Must come before the rebuild, which reads `memberDataType` to pick each row's text.
    SetMemberDataType(chosen);
    RebuildMembers();
}

void MemberDetail::SetMemberDataType(MemberDataType chosen) {
    memberDataType = chosen;
    if (memberDataTypeText)
        memberDataTypeText->text = MemberDataTypeName(chosen);
}

void MemberDetail::OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params,
                                       RoomPtr) {
    if (cmd == clubs_commands::kGetClubMemberDetail) {
        // The counter writes the same two lists from the same answer. An absent list becomes
        // empty, so names and records always come from one answer.
        ClubsCache::users = params.GetOr(clubs_commands::kUsersKey, std::vector<std::string>{});
        ClubsCache::data = params.GetOr(clubs_commands::kDataKey, std::vector<std::string>{});
        LoaderIndicator::hideLoader();
        RebuildMembers();
    } else if (cmd == clubs_commands::kGetAllClubRequest) {
        ClubsCache::request = params.GetOr(clubs_commands::kRequestKey, std::vector<std::string>{});
        LoaderIndicator::hideLoader();
        RebuildRequests();
    }
}

// Brings the rows into line with the cache, after an answer or after a change of statistic. If two
// entries had the same name they would share one row, and the later record would show.
void MemberDetail::RebuildMembers() {
    const std::vector<std::string>& users = ClubsCache::users;
    if (totalMemberText)
        totalMemberText->text =
            Localization::GetString("club_member_count") + std::to_string(users.size());
    if (!memberParent || !memberRow)
        return;
    // Stops at the shorter list, so that no name is read without a record: 4 names and 6 records
    // give 4 rounds.
    const std::size_t count = std::min(users.size(), ClubsCache::data.size());
    for (std::size_t k = 0; k < count; ++k) {
        std::string error;
        std::optional<MemberData> member = MemberData::FromJson(ClubsCache::data[k], error);
        if (!member) {
            engine::Debug::LogError("Members: " + error);
            continue;
        }
        auto [row, added] = ListContainer::FindOrAdd<MemberItemList>(
            memberParent.get(), memberRow,
            [&](const MemberItemList& existing) { return existing.username() == users[k]; });
        row->username(users[k]);
        // Set on existing rows too, since the value or the chosen statistic may have changed since
        // they were made.
        row->data(MemberDataText(*member, memberDataType));
        if (added) {
            row->userId("");
            row->gameObject()->SetActive(true);
        }
    }
    // Uses every name received, so a member with an unreadable record is not taken for one who
    // left, and his row keeps its last text.
    const std::set<std::string> listed(users.begin(), users.end());
    std::vector<MemberItemList*> rows = ListContainer::Rows<MemberItemList>(memberParent.get());
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (!listed.contains((*it)->username()))
            ListContainer::Remove(memberParent.get(), (*it)->gameObject());
}

// Each record carries its own user name, so there is no second list to pair it with. With rows A,
// B, C and requests B, D, it keeps B, adds D and removes A and C.
void MemberDetail::RebuildRequests() {
    if (!requestParent || !requestRow)
        return;
    std::set<std::string> listed;
    for (const std::string& text : ClubsCache::request) {
        std::string error;
        std::optional<LoadUserDetail> request = LoadUserDetail::FromJson(text, error);
        if (!request) {
            engine::Debug::LogError("Join requests: " + error);
            continue;
        }
        // Only readable records count as listed; unlike in the member list, a row whose record can
        // no longer be read is removed below.
        listed.insert(request->username);
        auto [row, added] = ListContainer::FindOrAdd<MemberRequestItemList>(
            requestParent.get(), requestRow, [&](const MemberRequestItemList& existing) {
                return existing.username() == request->username;
            });
        // An existing row is left as it is, so when a name occurs twice the first referral code
        // stays.
        if (!added)
            continue;
        row->username(request->username);
        row->referralId(request->referralCode);
        row->gameObject()->SetActive(true);
    }
    // The rows are collected into their own vector first, so removing them from the container does
    // not disturb the loop.
    std::vector<MemberRequestItemList*> rows =
        ListContainer::Rows<MemberRequestItemList>(requestParent.get());
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (!listed.contains((*it)->username()))
            ListContainer::Remove(requestParent.get(), (*it)->gameObject());
}

} // namespace client
