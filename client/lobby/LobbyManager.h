#pragma once

#include "client/lobby/ClubItemList.h"
#include "client/lobby/TableFilter.h"
#include "client/lobby/TableItemList.h"
#include "client/session/SFSCallbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/core/Template.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class InputField;
class Label;
} // namespace engine

namespace client {

class ClubDetail;
class ConnectionRetry;

// The "Lobby" scene's controller: the player's name and balance, his clubs (the list and the
// selected club's header), the selected club's running tables with their filters, the private
// table entry, sign-out and quit, and the retry after the connection was lost (through the
// scene's ConnectionRetry, which shows the pop-up when the connection goes). Every way into a
// table writes `roomName` and loads "Gameplay". Frame loop only.
class LobbyManager : public engine::Component {
public:
    static constexpr const char* kGameplayScene = "Gameplay";
    static constexpr const char* kLoginScene = "Login";
    static constexpr const char* kTestZone = "CorvaneZone";

    engine::Ref<engine::Label> playerNameText;
    std::vector<engine::Ref<engine::Label>> playerBalanceText;
    // The developer's test path only.
    engine::Ref<engine::InputField> usernameText;
    engine::Ref<engine::InputField> privateRoomname;
    engine::Ref<engine::Button> joinBtn;
    engine::Template<TableItemList> tableRow;
    engine::Ref<engine::GameObject> tableParent;
    engine::Template<ClubItemList> clubRow;
    engine::Ref<engine::GameObject> clubParent;
    engine::Ref<ClubDetail> clubDetail;
    engine::Ref<engine::GameObject> clubCreateJoinPanel;
    engine::Ref<ConnectionRetry> connectionRetry;

    // Which running tables are listed.
    TableFilter filter;

    // The lobby that became active last.
    static engine::Ref<LobbyManager> instance;
    // The table room the "Gameplay" scene enters.
    static std::string roomName;

    // The private table entry; bound to `joinBtn` while active.
    void JoinTableClick();
    // Type filters; each acts only when switched on.
    void OnAllClick(bool on);
    void OnClassicClick(bool on);
    void OnNoLimitClick(bool on);
    void OnVariationClick(bool on);
    void OnFreeClick(bool on);
    void OnRunningTableClick(bool on);
    // Makes the row's club the current one and asks for its tables.
    void OnClubSelect(ClubItemList* row);
    // No club is open any more (it was left or disbanded): its header's club and its tables go.
    void OnClubClose();
    void Logout();
    void onQuit();
    void OnRetryClick();
    void ShowWarning(const std::string& message);
    void OnTesting();
    // Lists the cached tables that pass the filter.
    void Populate();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

private:
    void OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params,
                             RoomPtr room);
    void RebuildClubs(const std::vector<std::string>& texts);
    void OnJoinTable(const realtime::DataObject& params);
    void OnTypeClick(bool on, const char* type);

    engine::Subscription response_;
    engine::Subscription clubClick_;
    engine::Subscription join_;
};

} // namespace client
