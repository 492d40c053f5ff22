#pragma once

#include "realtime/DataObject.h"
#include "realtime/Expected.h"
#include "realtime/Protocol.h"
#include "server/core/ClientRequests.h"
#include "server/core/Connection.h"
#include "server/core/ExtensionRegistry.h"
#include "server/core/LogBudget.h"
#include "server/core/PublicMessageRules.h"
#include "server/core/ServerConfig.h"
#include "server/core/TimerService.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server {

class Extension;
class Room;
class User;
class Zone;

enum class JoinAs { Player, Spectator };

// The model: zones, rooms, users and their sessions, with the operations that change them and
// the messages each change sends; the extension registry and the timers. Client requests come in
// through `OnMessage` and are read and answered by ClientRequests, which changes the model only
// through these same operations, as extensions do. Logic strand only.
class World {
public:
    // Sees every client message before the server handles it (the scripted test mode); returns
    // true when it has dealt with the message. `user` is null before the zone login.
    using Interceptor =
        std::function<bool(World&, const std::shared_ptr<Connection>& connection,
                           const std::shared_ptr<User>& user, const realtime::DataObject& message)>;

    // Why an operation was refused: the code and the text the client gets.
    struct Refusal {
        realtime::ErrorCode code;
        std::string message;
    };

    // Timers fire on `logicStrand`, the strand every member runs on.
    World(const ServerConfig& config, asio::any_io_executor logicStrand);
    ~World();

    ExtensionRegistry& extensions() { return extensions_; }
    TimerService& timers() { return timers_; }
    const ServerConfig& config() const { return config_; }
    // Writes a line, escaped (LogText.h: the server's sink escapes every line). While a client's
    // message is handled, the line counts against that connection's budget (kLogLinesPerConnection
    // per kLogBudgetPeriod), so a flood of bad requests writes a few lines and then how many it
    // dropped.
    void Log(const std::string& line);
    static constexpr std::size_t kLogLinesPerConnection = 20;
    static constexpr std::chrono::seconds kLogBudgetPeriod{10};

    // ---- rooms and users ----
    realtime::Expected<std::shared_ptr<Room>, std::string> CreateRoom(const std::string& zone,
                                                                      RoomSettings settings);
    // Tells its users and the subscribers of its group, then forgets it; its users leave it.
    void RemoveRoom(const std::shared_ptr<Room>& room);
    std::shared_ptr<Room> FindRoom(const std::string& zone, const std::string& name) const;
    std::shared_ptr<Room> FindRoom(const std::string& zone, std::int32_t id) const;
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
    // room with him. The limits are in UserVariables.h.
    std::optional<std::string> SetUserVariables(const std::shared_ptr<User>& user,
                                                const realtime::DataObject& variables);
    // The user hears of the group's rooms (listed in the answer) and of rooms added and removed.
    std::optional<Refusal> SubscribeRoomGroup(const std::shared_ptr<User>& user,
                                              const std::string& group);
    std::optional<Refusal> UnsubscribeRoomGroup(const std::shared_ptr<User>& user,
                                                const std::string& group);
    // What each room group lets through of its users' public messages.
    PublicMessageRules& publicMessageRules() { return publicMessageRules_; }
    // To everyone in the room, the sender included; `params` may be null.
    void SendPublicMessage(const std::shared_ptr<User>& from, const Room& room,
                           const std::string& text, const realtime::DataValue* params);

    // ---- logins ----
    // Logs the connection into the zone under `name`, or under a guest name when another
    // connection holds it and this one has not proved it (section "Sign-in" of the README).
    // A `password` that the login proof accepts proves the name first.
    realtime::Expected<std::shared_ptr<User>, Refusal>
    LogIn(const std::shared_ptr<Connection>& connection, const std::string& zone,
          const std::string& name, const std::string& password = "");
    // The user leaves his rooms and the zone and gets LogoutOk with `reason` ("" when he asked);
    // his connection stays open.
    void LogOut(const std::shared_ptr<User>& user, const std::string& reason);

    // ---- answers ----
    void SendExtensionResponse(const std::string& command, const realtime::DataObject& params,
                               const std::shared_ptr<User>& to, const Room* room);
    void SendExtensionResponse(const std::string& command, const realtime::DataObject& params,
                               const std::vector<std::shared_ptr<User>>& to, const Room* room);
    // To every user in the room.
    void SendExtensionResponseToRoom(const std::string& command, const realtime::DataObject& params,
                                     const Room& room);
    // An error answer ("ec", "m", "rt" when given) of `answerType`, plus the keys of `extra`.
    void SendRefusal(const std::shared_ptr<Connection>& to, realtime::MessageType answerType,
                     const Refusal& refusal,
                     std::optional<realtime::MessageType> requestType = std::nullopt,
                     const realtime::DataObject* extra = nullptr);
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
    // Whether a zone login's password proves its name (the accounts' session tokens), as the
    // accounts' credentials do; unset, a zone login proves nothing.
    using LoginProof =
        std::function<bool(World&, const std::string& name, const std::string& password)>;
    void SetLoginProof(LoginProof proof) { loginProof_ = std::move(proof); }
    // A rule of the accounts a login name must also meet (guests' names included): what is
    // wrong with the name, or nothing. Unset, only the core's own checks apply.
    using NameRule = std::function<std::optional<std::string>(const std::string& name)>;
    void SetNameRule(NameRule rule) { nameRule_ = std::move(rule); }

    // ---- rooms only some may enter ----
    // Whether the user may enter a room of the group (a club's table: its members alone). A user
    // it turns away is refused as if the room did not exist and is not told of the room in the
    // group's lists, so names reveal nothing; it holds for the server's own joins too. One per
    // (zone, group); replaces an earlier one.
    using RoomGuard = std::function<bool(World&, const User& user, const Room& room)>;
    void SetRoomGuard(const std::string& zone, const std::string& group, RoomGuard guard) {
        roomGuards_[{zone, group}] = std::move(guard);
    }

    // ---- scripted test mode ----
    void SetInterceptor(Interceptor interceptor) { interceptor_ = std::move(interceptor); }
    // The next room join of any user fails with exactly this text.
    void ScriptNextJoinError(std::string message) { scriptedJoinError_ = std::move(message); }
    // The scripted text, once.
    std::optional<std::string> TakeScriptedJoinError();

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
        LogBudget logBudget;
    };
    // Replaced: a new login of the same proved name took over (told as a logout).
    enum class LoginEnd { LoggedOut, Replaced, Disconnected };

    void EndLogin(Session& session, const std::string& reason, LoginEnd end);
    Session* SessionOf(const User& user);
    bool MayEnter(const User& user, const Room& room);
    std::string GuestName(const std::string& name);
    void Notify(const std::vector<std::shared_ptr<Extension>>& extensions, const char* notice,
                const std::function<void(Extension&)>& call);
    void SendFrame(const std::shared_ptr<User>& to, const Connection::Frame& frame);
    void SendToRoom(const Room& room, const Connection::Frame& frame);
    Connection::Frame Encode(const realtime::DataObject& message);
    // Says how many of the session's lines its budget dropped, if any.
    void ReportDroppedLines(std::uint64_t connectionId, Session& session);
    Zone* FindZone(const std::string& name) const;

    // Its log sink escapes every line (the server makes it so).
    const ServerConfig& config_;
    // The connection whose message is being handled: the one its log lines are charged to.
    std::optional<std::uint64_t> handling_;
    ExtensionRegistry extensions_;
    TimerService timers_;
    ClientRequests requests_{*this};
    std::map<std::string, std::unique_ptr<Zone>> zones_;
    std::map<std::uint64_t, Session> sessions_;
    // Logged-in users by folded name: one login per name across the server.
    std::map<std::string, std::shared_ptr<User>> usersByName_;
    std::int32_t nextUserId_ = 1;
    std::int32_t nextRoomId_ = 1;
    std::int32_t nextGuestNumber_ = 1;
    Interceptor interceptor_;
    LoginProof loginProof_;
    NameRule nameRule_;
    std::map<std::pair<std::string, std::string>, RoomGuard> roomGuards_;
    PublicMessageRules publicMessageRules_;
    std::optional<std::string> scriptedJoinError_;
};

} // namespace server
