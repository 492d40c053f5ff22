#pragma once

// The session wrapper: the one way the client reaches the game server.
//   - configuration and process-wide state
//   - events (extension responses, bursts, public messages, room players, connection loss,
//     other users' variables)
//   - read-only properties of the realtime client
//   - connection, zone and room operations
//   - the extension channel: send variants, public messages, pending requests
//   - the host component that drains the realtime client's queue every frame

#include "client/session/PendingExtensionRequests.h"
#include "client/session/SFSCallbacks.h"
#include "client/session/SFSConfig.h"
#include "client/session/SFSEvent.h"
#include "client/session/UserVariable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "realtime/Client.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace client {

/// Process-wide wrapper around one realtime client, and the component (on the scene object "SFS",
/// which survives scene loads) that drains the client's queue once per frame. Every operation is
/// static, is called on the frame loop and reports failures through its failure callback as one
/// message; nothing is thrown to callers. Callbacks and events run on the frame loop in the order
/// the server's messages arrived. Each kind of operation has one pending slot: a newer call of the
/// same kind takes over the older one's callbacks.
class SFS final : public engine::Component {
public:
    // --- configuration and state

    /// The game server's default host; the app sets `configuration` from its settings.
    static constexpr const char* kDefaultServerAddress = "127.0.0.1";
    static constexpr std::int32_t kDefaultServerPort = 9933;

    static SFSConfig configuration;
    /// Options for each new realtime client (e.g. a TLS stream factory).
    static realtime::ClientOptions clientOptions;
    /// When set, connecting and disconnecting succeed at once without any network traffic.
    static bool OfflineMode;
    static bool connectedToServer;
    static bool userLoggedIn;
    /// What a reconnection replays: the server's name for the user after the last zone login,
    /// the zone of the last completed zone switch, the room joined last.
    static std::string lastUserName;
    static std::string lastZoneName;
    static std::string lastRoomName;
    /// The user name carried across the logout and login of a zone switch.
    static std::string rememberUsername;
    /// The live host component, or empty.
    static engine::Ref<SFS> SFSObj;

    /// While set, incoming extension responses are dropped.
    static bool blockEvents;
    /// When the previous response was raised, in seconds since start.
    static double lastResponseTime;
    /// Length of the current run of closely spaced responses.
    static std::int32_t responsesReceivedLastSec;

    using PendingExtensionRequest = client::PendingExtensionRequest;
    /// Requests sent with a success callback that wait for the response of their command.
    static PendingExtensionRequests pendingExtensionRequests;

    /// True while this host's handlers are attached to the realtime client.
    bool listenersAssigned = false;

    // --- events (handlers that throw are logged; the others still run)

    /// Every extension response: command, parameters, room (absent for the zone).
    static SFSEvent<const std::string&, const realtime::DataObject&, RoomPtr>
        ExtensionResponseReceived;
    /// The eleventh of a run of responses each less than 0.1 s after the one before.
    static SFSEvent<> BulkResponsesReceived;
    /// Every public message: sender's user name, text, room.
    static SFSEvent<const std::string&, const std::string&, RoomPtr> PublicMessageReceived;
    /// A user entered or left the room, or switched between player and spectator.
    static SFSEvent<RoomPtr> RoomPlayersUpdated;
    /// The server removed a room the client knew (its users are out of it).
    static SFSEvent<RoomPtr> RoomRemoved;
    /// The connection dropped, also after a requested Disconnect; with the reason.
    static SFSEvent<const std::string&> ConnectionToServerLost;
    /// The server logged the user out of the zone without being asked; with its reason (e.g.
    /// kTakenOver). The connection stays open.
    static SFSEvent<const std::string&> LoggedOutByServer;
    /// The server's reason when the same account signed in on another connection.
    static constexpr const char* kTakenOver = "Logged in from another connection";
    /// Another user's variables changed: the user and the changed names.
    static SFSEvent<UserPtr, const std::vector<std::string>&> UserVariableUpdated;

    // --- read-only properties

    /// The realtime client; created (with the handlers attached) when there is none.
    static realtime::Client& sfs();
    static bool connected() { return connectedToServer; }
    static bool loggedIn() { return userLoggedIn; }
    static const std::string& databaseAddress() { return configuration.databaseAddress; }
    /// The first user the realtime client knows (the logged-in user), or none.
    static UserPtr user();
    /// That user's name, or "".
    static std::string loggedInUsername();
    static std::string currentZone();
    /// Joined rooms in join order.
    static std::vector<RoomPtr> joinedRooms();
    /// The room joined last, or none.
    static RoomPtr currentRoom();
    /// The realtime client's own record of the last joined room.
    static RoomPtr lastJoinedRoom();
    /// True when the room is known, holds a user of that name, and he is a player in it.
    static bool isPlayerInRoom(const std::string& roomName, const std::string& username);

    // --- connection, zones and rooms

    static void Connect(SuccessCallback success = {}, FailureCallback failure = {});
    static void Disconnect(SuccessCallback success = {});
    static void Login(const std::string& username, const std::string& password,
                      const std::string& zone, SuccessCallback success = {},
                      FailureCallback failure = {});
    static void Logout(SuccessCallback success = {}, FailureCallback failure = {});
    static void SwitchZone(const std::string& zone, SuccessCallback success = {},
                           FailureCallback failure = {});
    /// Joins as a spectator, leaving no other room; a room already joined succeeds at once.
    static void JoinRoom(const std::string& roomName, RoomCallback success = {},
                         FailureCallback failure = {});
    static void LeaveRoom(const RoomPtr& room, SuccessCallback success = {},
                          FailureCallback failure = {});
    /// Sets the given user variables in one request; an empty list sends nothing.
    static void UpdateUserVariable(const std::vector<UserVariable>& variables);
    static void SpectatorToPlayer(const std::string& roomName);
    static void PlayerToSpectator(const std::string& roomName);
    static void SubscribeToGroup(const std::string& groupName);
    /// Connects, logs into the last zone and rejoins the last room; defined with the
    /// connection-health pieces of this folder.
    static void Reconnect(SuccessCallback success = {}, FailureCallback failure = {});
    /// Makes sure a host component exists.
    static void VerifyInstance();

    // --- the extension channel

    /// The send step of every variant. Fails with "No user logged in" when nobody is logged in.
    /// With a success callback the request waits (10 s at most) for a response of the same
    /// command and room; while it waits, the same command to the same room is not sent again.
    static void CallExtension(const std::string& cmd, const realtime::DataObject& params,
                              RoomPtr room, ResponseCallback success, FailureCallback failure);
    /// To the current room.
    static void CallExtension(const std::string& cmd, const realtime::DataObject& params,
                              ResponseCallback success = {}, FailureCallback failure = {});
    /// To the current room, or the zone when no room is joined.
    static void SendExtensionRequest(const std::string& cmd, const realtime::DataObject& params);
    static void SendExtensionRequest(const std::string& cmd, const realtime::DataObject& params,
                                     RoomPtr room);
    static void SendExtensionRequest(const std::string& cmd, const realtime::DataObject& params,
                                     RoomPtr room, ResponseCallback success,
                                     FailureCallback failure);
    static void SendExtensionRequestOnZone(const std::string& cmd,
                                           const realtime::DataObject& params);
    /// A public message to the current room (none: no target room).
    static void SendNewPublicMessage(const std::string& msg);
    static void SendNewPublicMessage(const std::string& msg, RoomPtr room);

    /// Everything above back to a fresh start (the client is discarded). Runs with every new
    /// engine, so each test starts clean.
    static void Reset();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void AssignListeners();
    void DeassignListeners();
    static void ProcessClientEvents();
    static void ForgetClient();
    friend struct SFSHandlers;

    std::vector<realtime::Client::ListenerId> listenerIds_;
    engine::Subscription earlyUpdate_;
};

} // namespace client
