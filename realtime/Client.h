#pragma once

#include "realtime/ClientEvent.h"
#include "realtime/ClientOptions.h"
#include "realtime/DataObject.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace realtime {

class ClientConnection;
class IncomingQueue;
class NetworkThread;
class Room;
class User;

enum class JoinAs { Player, Spectator };

// The realtime client: one connection to the server, the zone login, the rooms and users it
// knows, and an event per server message. The socket lives on a network thread; what arrives is
// queued, and ProcessEvents applies it and raises the events on the caller's thread.
// Frame loop only: every member is called from one thread (the one calling ProcessEvents).
class Client {
public:
    using Listener = std::function<void(const ClientEvent&)>;
    using ListenerId = std::uint64_t;

    explicit Client(ClientOptions options = {});
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Raises Connection (success, or failure with the reason) once the handshake is done.
    void Connect(const std::string& host, std::uint16_t port);
    // Raises ConnectionLost ("Disconnect requested"), or a failed Connection while connecting.
    void Disconnect();
    bool isConnected() const { return state_ == State::Connected; }
    bool isConnecting() const { return state_ == State::Connecting; }
    bool isLoggedIn() const { return me_ != nullptr; }

    // Raises Login or LoginError. Our server does not check the zone password.
    void Login(const std::string& userName, const std::string& password, const std::string& zone,
               const DataObject* params = nullptr);
    void Logout();
    void JoinRoom(const std::string& roomName, const std::string& password = "",
                  std::int32_t roomIdToLeave = -1, JoinAs joinAs = JoinAs::Player);
    void LeaveRoom(const Room& room);
    // A null value removes a variable.
    void SetUserVariables(const DataObject& variables);
    void SpectatorToPlayer(const Room& room);
    void PlayerToSpectator(const Room& room);
    void SubscribeRoomGroup(const std::string& groupId);
    void UnsubscribeRoomGroup(const std::string& groupId);
    // To the room, or to the zone when `room` is null.
    void SendExtensionRequest(const std::string& command, const DataObject& params,
                              const Room* room = nullptr);
    void SendPublicMessage(const std::string& text, const Room* room,
                           const DataObject* params = nullptr);

    // Applies what arrived and raises its events, in arrival order, with no lock held. A message
    // the model cannot read loses the connection; a listener that throws is logged, and the other
    // listeners and the rest of the batch still run. Nothing is thrown to the caller.
    void ProcessEvents();
    // Blocks until something has arrived or the time is up (for tests and tools, not frames).
    bool WaitForEvents(std::chrono::milliseconds timeout);

    ListenerId AddEventListener(ClientEventType type, Listener listener);
    void RemoveEventListener(ListenerId id);
    void RemoveAllEventListeners();

    const std::string& currentZone() const { return zone_; }
    std::shared_ptr<User> mySelf() const { return me_; }
    // Every user the client knows of, the logged-in user first.
    std::vector<std::shared_ptr<User>> KnownUsers() const;
    std::shared_ptr<User> GetUserById(std::int32_t id) const;
    std::shared_ptr<User> GetUserByName(std::string_view name) const;
    // Joined rooms in join order.
    const std::vector<std::shared_ptr<Room>>& JoinedRooms() const { return joined_; }
    std::shared_ptr<Room> lastJoinedRoom() const { return lastJoined_; }
    // Joined rooms and the rooms of subscribed groups.
    std::vector<std::shared_ptr<Room>> RoomList() const;
    std::shared_ptr<Room> GetRoomByName(std::string_view name) const;
    std::shared_ptr<Room> GetRoomById(std::int32_t id) const;
    const std::set<std::string>& subscribedGroups() const { return groups_; }

private:
    enum class State { Disconnected, Connecting, Connected };
    struct ListenerEntry {
        ClientEventType type;
        Listener listener;
        bool removed = false;
    };

    void Send(DataObject message);
    void QueueLocal(std::string reason, bool connectionLost);
    // Calls the listeners of the event's type; what one throws is logged and goes no further.
    void Raise(const ClientEvent& event);
    void Log(const std::string& line) const;
    void HandleMessage(const DataObject& message);
    void DropConnection(std::string reason);
    void ResetModel();
    std::shared_ptr<Room> UpsertRoom(const DataObject& record);
    std::shared_ptr<User> UpsertUser(const DataObject& record);
    std::shared_ptr<User> UserFrom(const DataObject& message);
    std::shared_ptr<Room> RoomFrom(const DataObject& message) const;
    void LeaveRoomLocally(const std::shared_ptr<Room>& room);
    void ForgetStrangers();

    ClientOptions options_;
    std::shared_ptr<NetworkThread> network_;
    std::shared_ptr<IncomingQueue> queue_;
    std::shared_ptr<ClientConnection> connection_;
    std::uint64_t generation_ = 0;
    State state_ = State::Disconnected;
    bool processing_ = false;

    std::map<ListenerId, std::shared_ptr<ListenerEntry>> listeners_;
    ListenerId nextListenerId_ = 1;

    std::string zone_;
    std::shared_ptr<User> me_;
    std::map<std::int32_t, std::shared_ptr<User>> users_;
    std::map<std::int32_t, std::shared_ptr<Room>> rooms_;
    std::vector<std::shared_ptr<Room>> joined_;
    std::shared_ptr<Room> lastJoined_;
    std::set<std::string> groups_;
};

} // namespace realtime
