/*
 * Runs the app's single session with the realtime server behind static calls. Calls such as Login
 * and JoinRoom check the session flags, answer at once where they can, or else store their
 * callbacks and ask the client. The active host component attaches SFSHandlers to the client and
 * pumps its events in the early update; the handlers set the flags, take the stored callbacks out
 * and raise the public events. Extension requests wait in a list of their own until a response, a
 * timeout or a lost connection. Connecting comes first, then login, then rooms and extension
 * calls.
 */
#include "client/session/SFS.h"

// Sections: state, helpers, properties, connection and zones, rooms and variables, extension
// channel, handlers of the realtime client's events (SFSHandlers), host component, reset.

#include "client/services/Localization.h"
#include "client/session/ConnectionProbe.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "realtime/Room.h"
#include "realtime/User.h"

#include <exception>
#include <utility>

namespace client {

using realtime::ClientEvent;
using realtime::ClientEventType;
using realtime::DataObject;

// --- state

SFSConfig SFS::configuration{"Config 2", kDefaultServerAddress, kDefaultServerPort, ""};
// Copied when sfs() creates a client, so a change reaches only a client made afterwards.
realtime::ClientOptions SFS::clientOptions;
// While set, Connect and Disconnect only switch `connectedToServer` and answer at once, without
// asking the client to connect or disconnect.
bool SFS::OfflineMode = false;
bool SFS::connectedToServer = false;
bool SFS::userLoggedIn = false;
// Set by a login and cleared by a logout or a refused login; a lost connection leaves it in place.
std::string SFS::lastUserName;
std::string SFS::lastZoneName;
std::string SFS::lastRoomName;
// Carries the user name over the logout in the middle of SwitchZone.
std::string SFS::rememberUsername;
engine::Ref<SFS> SFS::SFSObj;
// While true, extension responses are dropped before they are matched, so requests waiting for
// them stay in the list and can run into their timeout.
bool SFS::blockEvents = false;
double SFS::lastResponseTime = 0;
// Length of the current run of responses that each came less than 0.1 s after the one before, not
// a count per second.
std::int32_t SFS::responsesReceivedLastSec = 0;
PendingExtensionRequests SFS::pendingExtensionRequests;

namespace {

// Gives, for example, command "deal" in room "T1", and leaves the room part out when `room` is
// null. The parameters are accepted but not used.
std::string DescribeCommand(const std::string& cmd, const DataObject&, const RoomPtr& room) {
    return "command \"" + cmd + "\"" + (room ? " in room \"" + room->name() + "\"" : "");
}
std::string DescribeReason(const std::string& reason) {
    return "reason \"" + reason + "\"";
}

} // namespace

SFSEvent<const std::string&, const DataObject&, RoomPtr>
    SFS::ExtensionResponseReceived("ExtensionResponseReceived", &DescribeCommand);
SFSEvent<> SFS::BulkResponsesReceived("BulkResponsesReceived");
SFSEvent<const std::string&, const std::string&, RoomPtr>
    SFS::PublicMessageReceived("PublicMessageReceived");
SFSEvent<RoomPtr> SFS::RoomPlayersUpdated("RoomPlayersUpdated");
SFSEvent<RoomPtr> SFS::RoomRemoved("RoomRemoved");
SFSEvent<const std::string&> SFS::ConnectionToServerLost("ConnectionToServerLost", &DescribeReason);
SFSEvent<const std::string&> SFS::LoggedOutByServer("LoggedOutByServer", &DescribeReason);
SFSEvent<UserPtr, const std::vector<std::string>&> SFS::UserVariableUpdated("UserVariableUpdated");

namespace {

// The callbacks of the one outstanding call of each kind.
struct PendingSlots {
    SuccessCallback connectSuccess;
    FailureCallback connectFailure;
    SuccessCallback disconnectSuccess;
    SuccessCallback loginSuccess;
    FailureCallback loginFailure;
    SuccessCallback logoutSuccess;
    RoomCallback joinSuccess;
    FailureCallback joinFailure;
    SuccessCallback leaveSuccess;
};

// A second call of the same kind overwrites the callbacks of one that is still unanswered, and the
// earlier caller then hears nothing.
PendingSlots slots;
// Null until sfs() is first called, and again after ForgetClient or Reset.
std::unique_ptr<realtime::Client> client;
// Clients discarded while they were raising an event; destroyed once their raise is over.
std::vector<std::unique_ptr<realtime::Client>> retiredClients;

[[maybe_unused]] const bool registered = [] {
    engine::ProcessState::Register(&SFS::configuration, &SFS::Reset);
    return true;
}();

// --- helpers

// Calls an optional callback; what it throws is logged and goes no further, because it would
// otherwise unwind through the realtime client and the frame loop.
template <class F, class... A> void Call(const char* what, const F& callback, A&&... args) {
    if (!callback)
        return;
    try {
        callback(std::forward<A>(args)...);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("SFS: the ") + what + " callback threw: " + e.what());
    } catch (...) {
        engine::Debug::LogError(std::string("SFS: the ") + what +
                                " callback threw an exception of unknown type");
    }
}

// Takes a slot's callback out, so that the callback itself may fill the slot again.
template <class F> F Take(F& slot) {
    return std::exchange(slot, F{});
}

bool IsGone(const SFS* host) {
    // A host whose destruction has been requested still has a valid pointer but will soon stop
    // serving events, so it counts as gone already.
    return host == nullptr || host->destroyRequested() || host->gameObject()->destroyRequested();
}

RoomPtr JoinedRoomNamed(const std::string& name) {
    for (const RoomPtr& room : SFS::sfs().JoinedRooms())
        if (room->name() == name)
            return room;
    return nullptr;
}

// The second word of a message whose words are separated by single spaces, or "".
std::string SecondWord(const std::string& message) {
    // For "Room Lobby already joined" the spaces are at 4 and 10, so five characters from position
    // 5 give "Lobby". Without a second space the rest of the text is taken.
    auto first = message.find(' ');
    if (first == std::string::npos)
        return {};
    auto second = message.find(' ', first + 1);
    return message.substr(first + 1,
                          second == std::string::npos ? std::string::npos : second - first - 1);
}

} // namespace

// --- properties

realtime::Client& SFS::sfs() {
    if (!client) {
        // A copy, so that the default log function is filled in without changing `clientOptions`.
        auto options = clientOptions;
        if (!options.log)
            options.log = &engine::Debug::LogError;
        client = std::make_unique<realtime::Client>(std::move(options));
        SFS* host = SFSObj.get();
        // The host's listener ids belong to the previous client, so they are dropped rather than
        // removed from the new one. AssignListeners calls sfs() again, but `client` is set by now,
        // so that call returns at once.
        if (!IsGone(host) && host->isActiveAndEnabled()) {
            host->listenersAssigned = false;
            host->listenerIds_.clear();
            host->AssignListeners();
        }
    }
    return *client;
}

UserPtr SFS::user() {
    // Relies on the client listing its own user first; null while it knows no user. The checks for
    // the signed-in name in Login and OnUserExitRoom rest on this.
    auto users = sfs().KnownUsers();
    return users.empty() ? nullptr : users.front();
}

std::string SFS::loggedInUsername() {
    UserPtr u = user();
    return u ? u->name() : std::string();
}

std::string SFS::currentZone() {
    return sfs().currentZone();
}

std::vector<RoomPtr> SFS::joinedRooms() {
    return sfs().JoinedRooms();
}

RoomPtr SFS::currentRoom() {
    // The last room in the list counts as the current one. Without a joined room the result is
    // null, and an extension call that uses it then goes out without a room.
    const auto& rooms = sfs().JoinedRooms();
    return rooms.empty() ? nullptr : rooms.back();
}

RoomPtr SFS::lastJoinedRoom() {
    return sfs().lastJoinedRoom();
}

bool SFS::isPlayerInRoom(const std::string& roomName, const std::string& username) {
    // False also covers a room the client does not know and a user who is not in it, so the result
    // alone does not tell these cases apart.
    RoomPtr room = sfs().GetRoomByName(roomName);
    if (!room)
        return false;
    UserPtr u = room->GetUserByName(username);
    return u && u->IsPlayerInRoom(*room);
}

// --- connection and zones

void SFS::Connect(SuccessCallback success, FailureCallback failure) {
    if (connectedToServer) {
        Call("connection success", success);
        return;
    }
    // Without an active host no handler is attached and no event is pumped, so the answer to the
    // connect would never arrive.
    VerifyInstance();
    if (OfflineMode) {
        connectedToServer = true;
        Call("connection success", success);
        return;
    }
    // Checked before the cast to 16 bits below, which would silently turn 70000 into 4464.
    if (configuration.serverPort <= 0 || configuration.serverPort > 65535) {
        Call("connection failure", failure,
             "Invalid server port " + std::to_string(configuration.serverPort));
        return;
    }
    // Stored before the client is asked, so the handler finds them whenever the answer comes. They
    // also replace the callbacks of an attempt under way, whose result then goes to this caller
    // alone.
    slots.connectSuccess = std::move(success);
    slots.connectFailure = std::move(failure);
    // An attempt under way answers this call too: asking again would fail it.
    if (sfs().isConnecting())
        return;
    sfs().Connect(configuration.serverAddress,
                  static_cast<std::uint16_t>(configuration.serverPort));
}

void SFS::Disconnect(SuccessCallback success) {
    if (!connectedToServer) {
        Call("disconnection", success);
        return;
    }
    // The flags fall now, not when the client reports the loss, so calls made in between already
    // see a closed session.
    connectedToServer = false;
    userLoggedIn = false;
    if (OfflineMode) {
        Call("disconnection", success);
        return;
    }
    // Answered by OnConnectionLost, which runs for a requested disconnect as well as for a dropped
    // connection.
    slots.disconnectSuccess = std::move(success);
    sfs().Disconnect();
}

void SFS::Login(const std::string& username, const std::string& password, const std::string& zone,
                SuccessCallback success, FailureCallback failure) {
    if (!connectedToServer) {
        // Connects first and then calls itself. OnConnection sets `connectedToServer` before it
        // runs this callback, so the second pass goes on to the login instead of connecting again.
        // The arguments are captured by value because the callback outlives this call, and a
        // failed connection is reported as a failed login.
        Connect([username, password, zone, success,
                 failure] { Login(username, password, zone, success, failure); },
                [failure](const std::string& message) { Call("login failure", failure, message); });
        return;
    }
    if (!userLoggedIn) {
        slots.loginSuccess = std::move(success);
        slots.loginFailure = std::move(failure);
        VerifyInstance();
        sfs().Login(username, password, zone);
        return;
    }
    // A repeated login succeeds only for the same user in the same zone. With "u1" logged in to
    // zone "A", asking for "u1" in "B" fails over the zone, and asking for "u2" fails over the
    // user; the running session is kept in both cases.
    if (username == loggedInUsername()) {
        if (currentZone() == zone)
            Call("login success", success);
        else
            Call("login failure", failure, std::string("already logged in in different zone"));
    } else {
        Call("login failure", failure, std::string("already logged in with different user"));
    }
}

// The failure callback is used only when there is no connection. A user who is already logged out
// gets success at once, and otherwise OnLogout answers.
void SFS::Logout(SuccessCallback success, FailureCallback failure) {
    if (!connectedToServer) {
        userLoggedIn = false;
        Call("logout failure", failure, std::string("Not Connected"));
        return;
    }
    if (!userLoggedIn) {
        Call("logout success", success);
        return;
    }
    slots.logoutSuccess = std::move(success);
    VerifyInstance();
    sfs().Logout();
}

// Changes zone by logging out and logging in again under the same name. If the second step is
// refused, the user stays logged out, because the old zone has been left by then.
void SFS::SwitchZone(const std::string& zone, SuccessCallback success, FailureCallback failure) {
    VerifyInstance();
    if (!userLoggedIn) {
        Call("zone switch failure", failure, std::string("No user logged in"));
        return;
    }
    if (currentZone() == zone) {
        Call("zone switch success", success);
        return;
    }
    // Read before the logout starts, since OnLogout has already cleared `lastUserName` when the
    // callback below runs.
    rememberUsername = loggedInUsername();
    // OnLogout clears `userLoggedIn` before it calls this callback. Login therefore makes a real
    // request, where it would otherwise answer "already logged in in different zone".
    Logout(
        [zone, success, failure] {
            Login(
                rememberUsername, "", zone,
                [zone, success] {
                    // Recorded only once the new zone has accepted the login, and before the
                    // caller hears of it.
                    lastZoneName = zone;
                    Call("zone switch success", success);
                },
                failure);
        },
        failure);
}

// --- rooms and variables

void SFS::JoinRoom(const std::string& roomName, RoomCallback success, FailureCallback failure) {
    if (!userLoggedIn) {
        Call("room join failure", failure, std::string("No user logged in"));
        return;
    }
    // A room already joined is handed back at once, without a request to the server.
    if (RoomPtr room = JoinedRoomNamed(roomName)) {
        Call("room join success", success, room);
        return;
    }
    slots.joinSuccess = std::move(success);
    slots.joinFailure = std::move(failure);
    VerifyInstance();
    // The user enters as a spectator; becoming a player takes a separate SpectatorToPlayer call.
    sfs().JoinRoom(roomName, "", -1, realtime::JoinAs::Spectator);
}

void SFS::LeaveRoom(const RoomPtr& room, SuccessCallback success, FailureCallback failure) {
    if (!room) {
        Call("room leave failure", failure, std::string("Null Request"));
        return;
    }
    // Looked up by name among the rooms joined now, so a RoomPtr kept from earlier still leads to
    // the client's present object for that room.
    if (RoomPtr joined = JoinedRoomNamed(room->name())) {
        // Answered by OnUserExitRoom when the client reports this user's own exit.
        slots.leaveSuccess = std::move(success);
        sfs().LeaveRoom(*joined);
        return;
    }
    Call("room leave failure", failure, std::string("Not Joined"));
}

void SFS::UpdateUserVariable(const std::vector<UserVariable>& variables) {
    if (variables.empty())
        return;
    // All variables go out in one request as text; a name given twice keeps its later value.
    DataObject values;
    for (const UserVariable& variable : variables)
        values.PutUtfString(variable.name, variable.value);
    sfs().SetUserVariables(values);
}

// A change of role comes back as an event that OnRoomPlayersChanged passes on to
// RoomPlayersUpdated. An unknown room only logs a warning, as there is no callback to tell.
void SFS::SpectatorToPlayer(const std::string& roomName) {
    if (RoomPtr room = sfs().GetRoomByName(roomName))
        sfs().SpectatorToPlayer(*room);
    else
        engine::Debug::LogWarning("SFS: SpectatorToPlayer: no room named \"" + roomName + "\"");
}

void SFS::PlayerToSpectator(const std::string& roomName) {
    if (RoomPtr room = sfs().GetRoomByName(roomName))
        sfs().PlayerToSpectator(*room);
    else
        engine::Debug::LogWarning("SFS: PlayerToSpectator: no room named \"" + roomName + "\"");
}

void SFS::SubscribeToGroup(const std::string& groupName) {
    sfs().SubscribeRoomGroup(groupName);
}

// Makes sure a usable host exists: the known one, else one found in the scene, else a new object.
// Calls that wait for an event use it first, because a host may have been destroyed since the last
// call.
void SFS::VerifyInstance() {
    if (!IsGone(SFSObj.get()))
        return;
    SFSObj.Reset();
    SFS* found = engine::GameObject::FindObjectOfType<SFS>();
    if (!IsGone(found)) {
        SFSObj = found;
        return;
    }
    engine::GameObject* object = engine::GameObject::Create("SFS");
    SFSObj = object->AddComponent<SFS>();
    // Otherwise loading another scene would destroy the host, and its OnDisable would detach the
    // handlers and stop the event pump.
    engine::SceneManager::DontDestroyOnLoad(object);
}

// --- extension channel

void SFS::CallExtension(const std::string& cmd, const DataObject& params, RoomPtr room,
                        ResponseCallback success, FailureCallback failure) {
    if (!userLoggedIn) {
        Call("extension failure", failure, std::string("No user logged in"));
        return;
    }
    VerifyInstance();
    if (pendingExtensionRequests.Contains(cmd, room)) {
        // The earlier request's caller gets the response; sending again would answer it twice.
        engine::Debug::LogWarning("SFS: " + DescribeCommand(cmd, params, room) +
                                  " is still waiting for its response; not sent again");
        Call("extension failure", failure, std::string("Request already pending"));
        return;
    }
    // Sent before the record is made, because the record takes `room` over by move.
    sfs().SendExtensionRequest(cmd, params, room.get());
    // Only a request with a success callback is recorded. One without it has no timeout and does
    // not block a later request for the same command and room.
    if (success)
        pendingExtensionRequests.Add({cmd, params, std::move(room), std::move(success),
                                      std::move(failure), engine::Time::unscaledTime()});
}

void SFS::CallExtension(const std::string& cmd, const DataObject& params, ResponseCallback success,
                        FailureCallback failure) {
    CallExtension(cmd, params, currentRoom(), std::move(success), std::move(failure));
}

void SFS::SendExtensionRequest(const std::string& cmd, const DataObject& params) {
    CallExtension(cmd, params, currentRoom(), {}, {});
}

void SFS::SendExtensionRequest(const std::string& cmd, const DataObject& params, RoomPtr room) {
    CallExtension(cmd, params, std::move(room), {}, {});
}

void SFS::SendExtensionRequest(const std::string& cmd, const DataObject& params, RoomPtr room,
                               ResponseCallback success, FailureCallback failure) {
    CallExtension(cmd, params, std::move(room), std::move(success), std::move(failure));
}

// The null room keeps the request out of any room, even while the user is in one.
void SFS::SendExtensionRequestOnZone(const std::string& cmd, const DataObject& params) {
    CallExtension(cmd, params, nullptr, {}, {});
}

void SFS::SendNewPublicMessage(const std::string& msg) {
    SendNewPublicMessage(msg, currentRoom());
}

void SFS::SendNewPublicMessage(const std::string& msg, RoomPtr room) {
    DataObject params;
    sfs().SendPublicMessage(msg, room.get(), &params);
}

// --- handlers of the realtime client's events

// The wrapper's handlers of the realtime client's events, and the pending-request steps they
// share; a friend of SFS so they can reach its host.
struct SFSHandlers {
    // Answers the requests that waited for this command in this room; they were taken out before
    // the subscribers ran, so a subscriber may send the same command again.
    static void ResolvePending(std::vector<PendingExtensionRequest> matching,
                               const DataObject& params, const RoomPtr& room) {
        for (auto& request : matching) {
            // A response without "dbResult" counts as success. With "dbResult" false and "message"
            // set to "No seats" the failure callback gets "No seats"; without a message it gets
            // "Request refused".
            if (params.GetOr("dbResult", true)) {
                Call("extension success", request._sucessCallback, params, room);
                continue;
            }
            Call("extension failure", request._failureCallback,
                 params.GetOr("message", "Request refused"));
        }
    }

    static void ExpirePending(double now) {
        // The expired records have left the list before the first callback runs, so a callback may
        // send its command again.
        for (auto& request : SFS::pendingExtensionRequests.TakeExpired(now)) {
            engine::Debug::LogWarning(
                "SFS: no response to " +
                DescribeCommand(request._cmd, request._parameters, request._room) + " within " +
                std::to_string(int(PendingExtensionRequests::kTimeoutSeconds)) + " s");
            Call("extension failure", request._failureCallback, std::string("Timeout"));
        }
    }

    static void OnConnection(const ClientEvent& e) {
        SFS::connectedToServer = e.success;
        // Both are taken out although only one will run, so the other cannot linger and answer a
        // later attempt.
        SuccessCallback success = Take(slots.connectSuccess);
        FailureCallback failure = Take(slots.connectFailure);
        if (e.success) {
            // The probe and the language list follow the web side the server announced.
            const auto* webPort =
                e.params ? e.params->TryGet<std::int32_t>(realtime::key::webPort) : nullptr;
            // A missing or impossible port leaves both web settings as they were; they change only
            // together, and a missing https flag then means false.
            if (webPort && *webPort > 0 && *webPort <= 65535) {
                SFS::configuration.webPort = *webPort;
                SFS::configuration.webHttps = e.params->GetOr(realtime::key::webHttps, false);
            }
            Localization::FollowWebSide(ConnectionProbe::languagesAddress());
            Call("connection success", success);
            return;
        }
        // Discarded before the failure callback runs, so that a retry made from that callback gets
        // a new client.
        SFS::ForgetClient();
        Call("connection failure", failure, e.message);
    }

    static void OnConnectionLost(const ClientEvent& e) {
        engine::Debug::Log("Connection to Server lost");
        SFS::connectedToServer = false;
        SFS::userLoggedIn = false;
        Call("disconnection", Take(slots.disconnectSuccess));
        // No response can come on a dropped connection; waiting would only block a resend.
        for (auto& request : SFS::pendingExtensionRequests.TakeAll())
            Call("extension failure", request._failureCallback, e.message);
        // Raised last, when the flags are down and the waiting requests have been failed, so a
        // subscriber that reconnects starts from a settled state.
        SFS::ConnectionToServerLost.Invoke(e.message);
    }

    static void OnLogin(const ClientEvent&) {
        SFS::userLoggedIn = true;
        SFS::lastUserName = SFS::loggedInUsername();
        // The callback that does not apply is dropped, so a later error cannot reach this login's
        // caller.
        slots.loginFailure = {};
        Call("login success", Take(slots.loginSuccess));
    }

    static void OnLoginError(const ClientEvent& e) {
        SFS::userLoggedIn = false;
        slots.loginSuccess = {};
        Call("login failure", Take(slots.loginFailure), e.message);
    }

    static void OnLoginErrorForget(const ClientEvent&) { SFS::lastUserName.clear(); }

    static void OnLogout(const ClientEvent& e) {
        // Must come before the callback: SwitchZone logs in again from it, and Login looks at this
        // flag.
        SFS::userLoggedIn = false;
        SFS::lastUserName.clear();
        Call("logout success", Take(slots.logoutSuccess));
        // A logout the client asked for comes without a reason.
        if (!e.message.empty())
            SFS::LoggedOutByServer.Invoke(e.message);
    }

    static void OnRoomJoin(const ClientEvent& e) {
        SFS::lastRoomName = e.room ? e.room->name() : std::string();
        slots.joinFailure = {};
        Call("room join success", Take(slots.joinSuccess), e.room);
    }

    static void OnRoomJoinError(const ClientEvent& e) {
        RoomCallback success = Take(slots.joinSuccess);
        FailureCallback failure = Take(slots.joinFailure);
        if (e.user && !e.user->isItMe())
            return;
        // Being in the room already is what the caller wanted, so this error becomes a success
        // with the room named in the message, provided it is among the joined rooms.
        if (e.message.find("already joined") != std::string::npos) {
            if (RoomPtr room = JoinedRoomNamed(SecondWord(e.message)))
                Call("room join success", success, room);
            return;
        }
        Call("room join failure", failure, e.message);
    }

    static void OnRoomPlayersChanged(const ClientEvent& e) {
        SFS::RoomPlayersUpdated.Invoke(e.room);
    }

    static void OnRoomRemoved(const ClientEvent& e) { SFS::RoomRemoved.Invoke(e.room); }

    static void OnUserExitRoom(const ClientEvent& e) {
        // The event also comes for other users, and only this user's own exit answers LeaveRoom.
        // Subscribers are told of both.
        if (e.user && e.user->name() == SFS::loggedInUsername())
            Call("room leave success", Take(slots.leaveSuccess));
        SFS::RoomPlayersUpdated.Invoke(e.room);
    }

    static void OnExtensionResponse(const ClientEvent& e) {
        if (SFS::blockEvents)
            return;
        // Stands in when the event carries no parameters, so subscribers and callbacks get a valid
        // object in either case.
        static const DataObject empty;
        const DataObject& params = e.params ? *e.params : empty;
        // The order matters: the matching records are taken out first, then the subscribers run,
        // then the callbacks. A request that a subscriber sends for the same command is thus not
        // answered by this response.
        auto matching = SFS::pendingExtensionRequests.TakeMatching(e.command, e.room);
        SFS::ExtensionResponseReceived.Invoke(e.command, params, e.room);
        ResolvePending(std::move(matching), params, e.room);

        const double now = engine::Time::realtimeSinceStartup();
        // A gap of 0.1 s or more sets the count to 0. Each closer response adds one, and the
        // eleventh, so the twelfth response of a burst, raises the event and starts the count
        // again.
        if (now - SFS::lastResponseTime < 0.1) {
            if (++SFS::responsesReceivedLastSec > 10) {
                SFS::BulkResponsesReceived.Invoke();
                SFS::responsesReceivedLastSec = 0;
            }
        } else {
            SFS::responsesReceivedLastSec = 0;
        }
        SFS::lastResponseTime = now;
    }

    static void OnPublicMessage(const ClientEvent& e) {
        SFS::PublicMessageReceived.Invoke(e.user ? e.user->name() : std::string(), e.message,
                                          e.room);
    }

    static void OnUserVariablesUpdate(const ClientEvent& e) {
        // The user's own changes are not announced, only those of others.
        if (!e.user || e.user->isItMe())
            return;
        SFS::UserVariableUpdated.Invoke(e.user, e.changedVariables);
    }

    static void OnServerError(const ClientEvent& e) {
        engine::Debug::LogWarning("SFS: the server refused a request: " + e.message);
    }
};

// --- host component

void SFS::AssignListeners() {
    // Creating the client attaches the handlers of an active host, this one included.
    realtime::Client& c = sfs();
    // Tested after sfs(), since creating the client may have attached this host's handlers
    // already; an earlier test would let them be attached twice.
    if (listenersAssigned)
        return;
    auto listen = [&](ClientEventType type, void (*handler)(const ClientEvent&)) {
        // The ids are kept because DeassignListeners needs them to remove exactly these handlers.
        listenerIds_.push_back(c.AddEventListener(type, handler));
    };
    listen(ClientEventType::Connection, &SFSHandlers::OnConnection);
    listen(ClientEventType::ConnectionLost, &SFSHandlers::OnConnectionLost);
    listen(ClientEventType::Login, &SFSHandlers::OnLogin);
    listen(ClientEventType::LoginError, &SFSHandlers::OnLoginError);
    // LoginError has two handlers: the one above answers the caller, this one forgets the name.
    listen(ClientEventType::LoginError, &SFSHandlers::OnLoginErrorForget);
    listen(ClientEventType::Logout, &SFSHandlers::OnLogout);
    listen(ClientEventType::RoomJoin, &SFSHandlers::OnRoomJoin);
    listen(ClientEventType::RoomJoinError, &SFSHandlers::OnRoomJoinError);
    listen(ClientEventType::UserEnterRoom, &SFSHandlers::OnRoomPlayersChanged);
    // Leaving has its own handler because it may also have to answer LeaveRoom.
    listen(ClientEventType::UserExitRoom, &SFSHandlers::OnUserExitRoom);
    listen(ClientEventType::RoomRemoved, &SFSHandlers::OnRoomRemoved);
    listen(ClientEventType::SpectatorToPlayer, &SFSHandlers::OnRoomPlayersChanged);
    listen(ClientEventType::PlayerToSpectator, &SFSHandlers::OnRoomPlayersChanged);
    listen(ClientEventType::ExtensionResponse, &SFSHandlers::OnExtensionResponse);
    listen(ClientEventType::PublicMessage, &SFSHandlers::OnPublicMessage);
    listen(ClientEventType::UserVariablesUpdate, &SFSHandlers::OnUserVariablesUpdate);
    listen(ClientEventType::Error, &SFSHandlers::OnServerError);
    listenersAssigned = true;
}

void SFS::DeassignListeners() {
    if (!listenersAssigned)
        return;
    // Without a client there is nothing to remove from, and the ids are simply forgotten.
    if (client)
        for (auto id : listenerIds_)
            client->RemoveEventListener(id);
    listenerIds_.clear();
    listenersAssigned = false;
}

void SFS::OnEnable() {
    // An ignored host gets neither handlers nor the update subscription, so its OnDisable has
    // nothing to undo.
    if (!IsGone(SFSObj.get()) && SFSObj.get() != this) {
        engine::Debug::LogWarning("SFS: a second session host on \"" + name() + "\" is ignored");
        return;
    }
    // Set before AssignListeners, so that sfs() finds this host if it has to create the client.
    SFSObj = this;
    AssignListeners();
    earlyUpdate_ = engine::Engine::current().earlyUpdate().Subscribe(&ProcessClientEvents);
}

void SFS::OnDisable() {
    DeassignListeners();
    earlyUpdate_.Reset();
}

void SFS::ProcessClientEvents() {
    // A handler may call ForgetClient during this call, which moves the client into
    // `retiredClients`. The object stays alive there until ProcessEvents has returned and the list
    // is cleared below.
    if (realtime::Client* c = client.get())
        c->ProcessEvents();
    retiredClients.clear();
    // Runs after the events, so a response that arrives in the same frame still wins over its
    // timeout. The clock must be the one CallExtension stamps `sentAt` with.
    SFSHandlers::ExpirePending(engine::Time::unscaledTime());
}

// Detaches the handlers and discards the client; the next access makes a new one. The client may
// be raising the event that led here, so it is destroyed after that raise.
void SFS::ForgetClient() {
    // Detached while `client` still owns the object; after the move below it is null and the
    // handlers could not be removed.
    if (SFS* host = SFSObj.get())
        host->DeassignListeners();
    retiredClients.push_back(std::move(client));
}

// --- reset

void SFS::Reset() {
    // Callbacks still waiting here and in the request list are dropped without being called.
    slots = {};
    pendingExtensionRequests.Clear();
    if (SFS* host = SFSObj.get())
        host->DeassignListeners();
    // Destroyed at once rather than retired, so Reset must not run from inside one of the client's
    // events.
    client.reset();
    retiredClients.clear();
    configuration = SFSConfig{"Config 2", kDefaultServerAddress, kDefaultServerPort, ""};
    clientOptions = {};
    OfflineMode = false;
    connectedToServer = false;
    userLoggedIn = false;
    lastUserName.clear();
    lastZoneName.clear();
    lastRoomName.clear();
    rememberUsername.clear();
    SFSObj.Reset();
    blockEvents = false;
    lastResponseTime = 0;
    responsesReceivedLastSec = 0;
}

} // namespace client
