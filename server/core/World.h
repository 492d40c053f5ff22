#pragma once

#include "realtime/DataObject.h"
#include "realtime/Expected.h"
#include "realtime/Protocol.h"
#include "server/core/Connection.h"
#include "server/core/ExtensionRegistry.h"
#include "server/core/ServerConfig.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server {

class Room;
class User;
class Zone;

enum class JoinAs { Player, Spectator };

// Everything the game logic sees: zones, rooms, users, the extension registry, and the
// operations that extensions call. Logic strand only: every member runs on that one strand.
class World {
public:
    // Sees every client message before the server handles it (the scripted test mode); returns
    // true when it has dealt with the message. `user` is null before the zone login.
    using Interceptor =
        std::function<bool(World&, const std::shared_ptr<Connection>& connection,
                           const std::shared_ptr<User>& user, const realtime::DataObject& message)>;

    // Why a join or a switch was refused: the code and the text the client gets.
    struct Refusal {
        realtime::ErrorCode code;
        std::string message;
    };

    explicit World(const ServerConfig& config);
    ~World();

    ExtensionRegistry& extensions() { return extensions_; }
    const ServerConfig& config() const { return config_; }
    void Log(const std::string& line) const;

    // ---- rooms and users, for extensions ----
    realtime::Expected<std::shared_ptr<Room>, std::string> CreateRoom(const std::string& zone,
                                                                      RoomSettings settings);
    // Tells its users and the subscribers of its group, then forgets it.
    void RemoveRoom(const std::shared_ptr<Room>& room);
    std::shared_ptr<Room> FindRoom(const std::string& zone, const std::string& name) const;
    std::shared_ptr<User> FindUser(const std::string& name) const;
    std::vector<std::string> ZoneNames() const;

    // Server-side join, leave and switches; the same messages go out as for a client's request.
    // A refusal carries the text a client would get.
    std::optional<Refusal> JoinRoom(const std::shared_ptr<User>& user,
                                    const std::shared_ptr<Room>& room, JoinAs joinAs,
                                    const std::string& password = "");
    void LeaveRoom(const std::shared_ptr<User>& user, const std::shared_ptr<Room>& room);
    std::optional<Refusal> SpectatorToPlayer(const std::shared_ptr<User>& user,
                                             const std::shared_ptr<Room>& room);
    std::optional<Refusal> PlayerToSpectator(const std::shared_ptr<User>& user,
                                             const std::shared_ptr<Room>& room);
    // A null value removes a variable; the change goes to the user and to everyone who shares a
    // room with him.
    std::optional<std::string> SetUserVariables(const std::shared_ptr<User>& user,
                                                const realtime::DataObject& variables);

    // ---- answers ----
    void SendExtensionResponse(const std::string& command, const realtime::DataObject& params,
                               const std::shared_ptr<User>& to, const Room* room);
    void SendExtensionResponse(const std::string& command, const realtime::DataObject& params,
                               const std::vector<std::shared_ptr<User>>& to, const Room* room);
    // To every user in the room.
    void SendExtensionResponseToRoom(const std::string& command, const realtime::DataObject& params,
                                     const Room& room);
    // Any message, as is (tests use it to make the server say anything).
    void SendMessage(const std::shared_ptr<User>& to, const realtime::DataObject& message);
    void SendMessage(const std::shared_ptr<Connection>& to, const realtime::DataObject& message);
    void Disconnect(const std::shared_ptr<User>& user, realtime::ErrorCode code,
                    const std::string& reason);

    // ---- sign-in ----
    // Records that the user's connection has proved `accountName` with its credentials (the
    // accounts handler calls it). The proof lasts as long as the connection and replaces an
    // earlier one; it lets the connection's zone logins under that name take the name over
    // from another connection.
    void MarkAuthenticated(const std::shared_ptr<User>& user, const std::string& accountName);

    // ---- scripted test mode ----
    void SetInterceptor(Interceptor interceptor) { interceptor_ = std::move(interceptor); }
    // The next room join of any user fails with exactly this text.
    void ScriptNextJoinError(std::string message) { scriptedJoinError_ = std::move(message); }

    // ---- driven by the server ----
    void OnConnected(const std::shared_ptr<Connection>& connection);
    void OnMessage(const std::shared_ptr<Connection>& connection,
                   const realtime::DataObject& message);
    void OnClosed(const std::shared_ptr<Connection>& connection);
    std::size_t connectionCount() const { return sessions_.size(); }
    // Closes every connection, telling each why.
    void CloseAll(realtime::ErrorCode code, const std::string& reason);

private:
    struct Session {
        std::shared_ptr<Connection> connection;
        std::shared_ptr<User> user;
        // The name this connection has proved, folded; empty when none.
        std::string provenName;
    };

    void Dispatch(Session& session, realtime::MessageType type,
                  const realtime::DataObject& message);
    void HandleLogin(Session& session, const realtime::DataObject& message);
    void HandleJoin(Session& session, const realtime::DataObject& message);
    void HandleLeave(Session& session, const realtime::DataObject& message);
    void HandleSwitch(Session& session, realtime::MessageType type,
                      const realtime::DataObject& message);
    void HandleGroup(Session& session, realtime::MessageType type,
                     const realtime::DataObject& message);
    void HandleExtension(Session& session, const realtime::DataObject& message);
    void HandlePublicMessage(Session& session, const realtime::DataObject& message);
    void LogOut(Session& session, const std::string& reason, bool tellUser);
    std::string GuestName(const std::string& name);
    std::shared_ptr<Room> JoinedRoom(const User& user, const realtime::DataObject& message) const;
    void SendError(const std::shared_ptr<Connection>& to, realtime::MessageType answerType,
                   realtime::ErrorCode code, const std::string& text,
                   std::optional<realtime::MessageType> requestType = std::nullopt,
                   const realtime::DataObject* extra = nullptr);
    void SendFrame(const std::shared_ptr<User>& to, const Connection::Frame& frame);
    void SendToRoom(const Room& room, const Connection::Frame& frame);
    Connection::Frame Encode(const realtime::DataObject& message) const;
    Zone* FindZone(const std::string& name) const;

    const ServerConfig& config_;
    ExtensionRegistry extensions_;
    std::map<std::string, std::unique_ptr<Zone>> zones_;
    std::map<std::uint64_t, Session> sessions_;
    // Logged-in users by folded name: one login per name across the server.
    std::map<std::string, std::shared_ptr<User>> usersByName_;
    std::int32_t nextUserId_ = 1;
    std::int32_t nextRoomId_ = 1;
    std::int32_t nextGuestNumber_ = 1;
    Interceptor interceptor_;
    std::optional<std::string> scriptedJoinError_;
};

} // namespace server
