/*
 * Runs the lobby screen by sending requests through SFS and applying the answers that arrive at
 * OnExtensionRecieved. On enabling it subscribes and asks for the clubs, and RebuildClubs turns
 * the answer into rows. Clicking a row leads to OnClubSelect, which fills the header and requests
 * the club's tables; these go into LobbyCache, from where Populate draws them through the filter.
 * Filter changes call Populate again without a new request. Joining a private table has its own
 * answer handlers instead.
 */
#include "client/lobby/LobbyManager.h"

#include "client/lobby/ClubDetail.h"
#include "client/lobby/ClubDetails.h"
#include "client/lobby/LobbyCache.h"
#include "client/lobby/LobbyCommands.h"
#include "client/lobby/RunningTableRows.h"
#include "client/services/Localization.h"
#include "client/session/ConnectionRetry.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/session/SessionLogout.h"
#include "client/ui/ListContainer.h"
#include "client/ui/LoaderIndicator.h"
#include "client/ui/Warning.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Debug.h"
#include "engine/social/SocialSDK.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"

#include <set>

namespace client {

engine::Ref<LobbyManager> LobbyManager::instance;
std::string LobbyManager::roomName;

namespace {

// Resets both statics through ProcessState, so neither the lobby reference nor the room name
// outlives the engine they belong to.
const bool registered = [] {
    engine::ProcessState::Register(&LobbyManager::roomName, [] {
        LobbyManager::instance = {};
        LobbyManager::roomName.clear();
    });
    return true;
}();

constexpr const char* kErrorOccured = "Error Occured";

} // namespace

// Subscribes before sending the request, so that the handler is in place when the answer comes.
// The name shown falls back to the username when there is no display name.
void LobbyManager::OnEnable() {
    instance = this;
    if (playerNameText)
        playerNameText->text = MyInfo::displayName.empty() ? MyInfo::username : MyInfo::displayName;
    for (const auto& label : playerBalanceText)
        if (label)
            label->text = std::to_string(MyInfo::myBalance);
    if (joinBtn)
        join_ = joinBtn->onClick.Subscribe([this] { JoinTableClick(); });
    response_ = SFS::ExtensionResponseReceived.Subscribe(
        [this](const std::string& cmd, const realtime::DataObject& params, RoomPtr room) {
            OnExtensionRecieved(cmd, params, std::move(room));
        });
    clubClick_ =
        ClubItemList::onClubClick.Subscribe([this](ClubItemList* row) { OnClubSelect(row); });
    SFS::SendExtensionRequest(lobby_commands::kClubDetails, {});
    // Signed out, nothing can answer: no loader that would never go.
    if (SFS::loggedIn())
        LoaderIndicator::showLoader();
}

// Assigning empty subscriptions ends the old ones, so a disabled lobby handles no answers or
// clicks. `instance` stays as it is.
void LobbyManager::OnDisable() {
    join_ = {};
    response_ = {};
    clubClick_ = {};
}

void LobbyManager::OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params,
                                       RoomPtr) {
    // For the two lists a missing status counts as success, so a plain list without one is
    // accepted. OnJoinTable takes the opposite default.
    if ((cmd == lobby_commands::kClubDetails || cmd == lobby_commands::kGetRunningTables) &&
        !params.GetOr(lobby_commands::kStatusKey, true)) {
        // A refused list leaves the one shown as it was.
        LoaderIndicator::hideLoader();
        ShowWarning(Localization::ServerText(params.GetOr(lobby_commands::kMessageKey, "")));
    } else if (cmd == lobby_commands::kClubDetails) {
        RebuildClubs(params.GetOr(lobby_commands::kClubDetailsKey, std::vector<std::string>{}));
    } else if (cmd == lobby_commands::kClubUpdate) {
        // The notice's own content is not used; the clubs are fetched afresh and come back through
        // the kClubDetails branch.
        SFS::SendExtensionRequest(lobby_commands::kClubDetails, {});
    } else if (cmd == lobby_commands::kGetRunningTables) {
        // The cache is replaced before Populate, which reads from it. An answer without the array
        // gives an empty list.
        LobbyCache::runningTableTexts =
            params.GetOr(lobby_commands::kGetRunningTables, std::vector<std::string>{});
        if (filter.tableType.empty())
            filter.tableType = TableFilter::kAll;
        Populate();
    } else if (cmd == lobby_commands::kJoinTable) {
        OnJoinTable(params);
    }
}

// Brings the rows in line with the answer without building the list anew. With rows A and B and an
// answer of B and C, B is updated in place, C is added and A is removed.
void LobbyManager::RebuildClubs(const std::vector<std::string>& texts) {
    LobbyCache::clubTexts = texts;
    // The create-or-join panel is shown first and hidden again by a club that can be read, so with
    // an empty answer it stays visible.
    if (clubCreateJoinPanel)
        clubCreateJoinPanel->SetActive(true);
    LoaderIndicator::hideLoader();
    if (!clubParent || !clubRow)
        return;
    std::set<std::string> listed;
    for (const std::string& text : texts) {
        ClubDetailsReadResult read = ClubDetails::FromJson(text);
        // An unreadable record is logged and skipped, so the other clubs still appear. Its id does
        // not reach `listed`, which means a row left from an earlier answer is removed below.
        if (!read) {
            engine::Debug::LogError("Lobby: " + read.error);
            continue;
        }
        const ClubDetails& club = *read.club;
        listed.insert(club.ClubId);
        // Rows are matched by club id, so a repeated id in the answer updates the same row instead
        // of adding a second.
        auto [row, added] = ListContainer::FindOrAdd<ClubItemList>(
            clubParent.get(), clubRow,
            [&](const ClubItemList& existing) { return existing.clubId == club.ClubId; });
        row->username = club.username;
        row->clubId = club.ClubId;
        row->clubAmount = club.clubAmount;
        row->clubDescription(club.clubDescription);
        row->clubName(club.clubName);
        row->joinedPlayer(club.joinedPlayer, club.MemberCount());
        // A new row is switched on after its values are set, so it does not appear half filled.
        if (added)
            row->gameObject()->SetActive(true);
        // If this club is open in the header, its balance is refreshed too. The setter also
        // updates MyInfo::clubBalance.
        if (clubDetail && clubDetail->clubId() == club.ClubId)
            clubDetail->clubAmount(club.clubAmount);
        if (clubCreateJoinPanel)
            clubCreateJoinPanel->SetActive(false);
    }
    // Rows returns a separate vector, and it is walked from the back, so removing a row does not
    // disturb the walk.
    std::vector<ClubItemList*> rows = ListContainer::Rows<ClubItemList>(clubParent.get());
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (!listed.contains((*it)->clubId))
            ListContainer::Remove(clubParent.get(), (*it)->gameObject());
}

// Redraws the table list from the cache, without a request. Does nothing while the parent or the
// row template is unset.
void LobbyManager::Populate() {
    if (tableParent && tableRow)
        RunningTableRows::Rebuild(tableParent.get(), tableRow, LobbyCache::runningTableTexts,
                                  filter);
}

// A missing status counts as a refusal here. The name key holds the new table's name on success
// and the server's reason otherwise. Success keeps the name in roomName but loads no scene.
void LobbyManager::OnJoinTable(const realtime::DataObject& params) {
    LoaderIndicator::hideLoader();
    const std::string name = params.GetOr(lobby_commands::kNameKey, "");
    if (params.GetOr(lobby_commands::kStatusKey, false)) {
        roomName = name;
        ShowWarning(Localization::GetString("lobby_table_created"));
        // The new table joins the selected club's list.
        if (!MyInfo::clubId.empty()) {
            realtime::DataObject request;
            request.PutUtfString(lobby_commands::kClubIdKey, MyInfo::clubId);
            SFS::SendExtensionRequest(lobby_commands::kGetRunningTables, request);
        }
        return;
    }
    engine::Debug::Log(kErrorOccured + name);
    ShowWarning(Localization::ServerText(name));
}

// The off signal is ignored, so when the player moves from one type to another, the list is
// rebuilt for the newly chosen type alone.
void LobbyManager::OnTypeClick(bool on, const char* type) {
    if (!on)
        return;
    filter.tableType = type;
    Populate();
}

void LobbyManager::OnAllClick(bool on) {
    OnTypeClick(on, TableFilter::kAll);
}
void LobbyManager::OnClassicClick(bool on) {
    OnTypeClick(on, "Classic");
}
void LobbyManager::OnNoLimitClick(bool on) {
    OnTypeClick(on, "NoLimit");
}
void LobbyManager::OnVariationClick(bool on) {
    OnTypeClick(on, "Variation");
}

// Unlike the type filters, this one acts on both states, since off is a setting of its own.
void LobbyManager::OnFreeClick(bool on) {
    filter.isFree = on;
    Populate();
}

void LobbyManager::OnRunningTableClick(bool on) {
    filter.isRunning = on;
    Populate();
}

// The header's setters also write the club to MyInfo, so the session's current club changes along
// with the display. The header is switched on after its values are set, and the tables arrive
// later through OnExtensionRecieved.
void LobbyManager::OnClubSelect(ClubItemList* row) {
    SFS::UpdateUserVariable({{lobby_commands::kClubIdVariable, row->clubId}});
    if (clubDetail) {
        clubDetail->creator(row->username);
        clubDetail->clubAmount(row->clubAmount);
        clubDetail->clubId(row->clubId);
        clubDetail->clubName(row->clubName());
        clubDetail->gameObject()->SetActive(true);
    }
    realtime::DataObject params;
    params.PutUtfString(lobby_commands::kClubIdKey, row->clubId);
    SFS::SendExtensionRequest(lobby_commands::kGetRunningTables, params);
}

void LobbyManager::OnClubClose() {
    if (clubDetail)
        clubDetail->clubId("");
    // The header's setter has already cleared this when there is a header; this line covers a
    // lobby without one.
    MyInfo::clubId.clear();
    SFS::UpdateUserVariable({{lobby_commands::kClubIdVariable, lobby_commands::kNoClub}});
    // The club's tables go with it; the list keeps its note.
    LobbyCache::runningTableTexts.clear();
    if (tableParent)
        ListContainer::Clear(tableParent.get());
}

void LobbyManager::JoinTableClick() {
    if (!privateRoomname || privateRoomname->text().empty())
        return;
    // Copied now, because the field may hold other text by the time the answer comes.
    const std::string typed = privateRoomname->text();
    LoaderIndicator::showLoader();
    realtime::DataObject params;
    params.PutUtfString(lobby_commands::kRoomNameKey, typed);
    // The answer comes later, so the handlers hold a Ref and test it before using the lobby. The
    // room name, scene load, log and loader are static and need no such test.
    const engine::Ref<LobbyManager> self(this);
    SFS::CallExtension(
        lobby_commands::kJoinPrivateRoom, params,
        [self, typed](const realtime::DataObject& answer, RoomPtr) {
            if (answer.GetOr(lobby_commands::kStatusKey, false)) {
                // The name is stored before the scene is loaded, because that scene takes its
                // table from roomName. The loader is left showing here, while both failure paths
                // hide it.
                roomName = typed;
                engine::SceneManager::LoadScene(kGameplayScene);
                return;
            }
            const std::string reason = answer.GetOr(lobby_commands::kNameKey, "");
            engine::Debug::Log(kErrorOccured + reason);
            LoaderIndicator::hideLoader();
            if (self)
                self->ShowWarning(Localization::ServerText(reason));
        },
        [self](const std::string& reason) {
            engine::Debug::Log(kErrorOccured + reason);
            LoaderIndicator::hideLoader();
            if (self)
                self->ShowWarning(Localization::ServerText(reason));
        });
}

// SessionLogout::Send and SFS::Logout come before the disconnect, while the connection is still
// there to carry them.
void LobbyManager::Logout() {
    LoaderIndicator::showLoader();
    engine::SocialSDK::LogOut();
    SessionLogout::Send();
    // Login starts from a closed connection, as at the app's start.
    const auto leave = [] {
        SFS::Disconnect([] { engine::SceneManager::LoadSceneAsync(kLoginScene); });
    };
    // A failed logout leaves in the same way as a successful one, so the player still reaches the
    // login scene. `leave` is copied into the failure handler because this method has returned by
    // then.
    SFS::Logout(leave, [leave](const std::string&) { leave(); });
}

void LobbyManager::onQuit() {
    engine::Application::Quit();
}

void LobbyManager::OnApplicationQuit() {
    engine::Debug::Log("Application Quit");
    // Passes no callback, unlike Logout, as no scene is to follow.
    SFS::Disconnect();
}

void LobbyManager::OnRetryClick() {
    if (connectionRetry)
        connectionRetry->OnRetryClick();
}

void LobbyManager::ShowWarning(const std::string& message) {
    Warning::Show(message);
}

void LobbyManager::OnTesting() {
    if (SFS::connected())
        return;
    // Stored before connecting, because the callback reads the name from MyInfo rather than from
    // the field. A missing field gives an empty name.
    MyInfo::username = usernameText ? usernameText->text() : std::string();
    SFS::Connect([] { SFS::Login(MyInfo::username, "", kTestZone); });
}

} // namespace client
