/*
 * Takes one decoded client message at a time, picks the handler by its type, reads the keys the
 * handler needs and calls the matching operation of the World. The handlers share one shape: read
 * the keys, answer a malformed request if a key did not read, find the room where one is needed,
 * call the World, and send a refusal if it returns one. On success they send no answer of their
 * own. Extension requests are passed to a handler looked up by zone, room group and command, and
 * what it throws as a standard exception is turned into an error answer.
 */
#include "server/core/ClientRequests.h"

#include "server/core/RequestParams.h"
#include "server/core/Room.h"
#include "server/core/User.h"
#include "server/core/World.h"

namespace server {
namespace {

namespace key = realtime::key;
using realtime::DataObject;
using realtime::ErrorCode;
using Refusal = World::Refusal;

// Looks only through the rooms the user is in, so a room that exists but was not joined gives null
// just as one that does not exist.
std::shared_ptr<Room> JoinedRoom(const User& user, std::int32_t id) {
    for (const auto& room : user.rooms()) {
        if (room->id() == id) {
            return room;
        }
    }
    return nullptr;
}

} // namespace

void ClientRequests::Handle(const std::shared_ptr<Connection>& connection,
                            const std::shared_ptr<User>& user, const DataObject& message) {
    const auto type = static_cast<Type>(message.GetInt(key::type));
    // Login comes before the test for a user, because it is the one request that is valid without
    // one.
    if (type == Type::Login) {
        Login(connection, message);
        return;
    }
    // The range test relies on the order of the enumerators: a request type placed outside Logout
    // to PublicMessage would reach its handler with a null user. Types outside the range go on to
    // the default branch even before login, and so are answered as unknown, not as a missing
    // login.
    const bool known = (type >= Type::Logout && type <= Type::PublicMessage);
    if (!user && known) {
        world_.SendRefusal(connection, Type::Error, {ErrorCode::NotLoggedIn, "Not logged in"},
                           type);
        return;
    }
    switch (type) {
    case Type::Logout:
        world_.LogOut(user, "");
        break;
    case Type::JoinRoom:
        Join(user, message);
        break;
    case Type::LeaveRoom:
        Leave(user, message);
        break;
    case Type::SetUserVariables:
        SetVariables(user, message);
        break;
    case Type::SpectatorToPlayer:
    case Type::PlayerToSpectator:
        Switch(user, type, message);
        break;
    case Type::SubscribeRoomGroup:
    case Type::UnsubscribeRoomGroup:
        Group(user, type, message);
        break;
    case Type::ExtensionRequest:
        RouteToExtension(user, message);
        break;
    case Type::PublicMessage:
        PublicMessage(user, message);
        break;
    // The user can be null here, so this branch works with the connection alone. The number comes
    // from the client and need not match an enumerator, hence the plain integer in the text.
    default: {
        const std::string number = std::to_string(static_cast<std::int32_t>(type));
        world_.Log("connection " + std::to_string(connection->id()) + ": unknown message type " +
                   number);
        world_.SendRefusal(connection, Type::Error,
                           {ErrorCode::UnknownMessageType, "Unknown message type " + number}, type);
        break;
    }
    }
}

// Call it only when the reader is not ok, since the refusal text is dereferenced unchecked. The
// type tells the client which of its requests failed.
void ClientRequests::RefuseMalformed(const std::shared_ptr<Connection>& connection, Type type,
                                     const RequestParams& in) {
    world_.Log("connection " + std::to_string(connection->id()) +
               ": malformed request: " + *in.refusal());
    world_.SendRefusal(connection, Type::Error,
                       {ErrorCode::MalformedMessage, "Malformed request: " + *in.refusal()}, type);
}

void ClientRequests::Login(const std::shared_ptr<Connection>& connection,
                           const DataObject& message) {
    RequestParams in(message);
    const auto* zone = in.Required<std::string>(key::zone);
    const auto* name = in.Required<std::string>(key::userName);
    const auto password = in.Optional<std::string>(key::password, "");
    if (!in.ok()) {
        RefuseMalformed(connection, Type::Login, in);
        return;
    }
    // The reader's pointers to zone and name may be dereferenced only after the check above.
    if (auto user = world_.LogIn(connection, *zone, *name, password); !user) {
        world_.SendRefusal(connection, Type::LoginError, user.error());
    }
}

void ClientRequests::Join(const std::shared_ptr<User>& user, const DataObject& message) {
    RequestParams in(message);
    const auto name = in.Optional<std::string>(key::roomName, "");
    // The default of -1 stands for an absent id, both here and for the room to leave.
    const auto id = in.Optional<std::int32_t>(key::roomId, -1);
    const bool asSpectator = in.Optional<bool>(key::spectator, false);
    const auto password = in.Optional<std::string>(key::password, "");
    const auto leaveId = in.Optional<std::int32_t>(key::roomToLeave, -1);
    const auto& connection = user->connection();
    if (!in.ok()) {
        RefuseMalformed(connection, Type::JoinRoom, in);
        return;
    }
    // The key's presence decides, not its text: an empty name that was sent is still looked up as
    // a name. When both name and id are sent, the name wins.
    const bool byName = message.TryGet<std::string>(key::roomName) != nullptr;
    // The name goes back with each join refusal below, so that the client can tell which join
    // failed. A join by id gets no such key.
    DataObject extra;
    if (byName) {
        extra.PutUtfString(key::roomName, name);
    }
    // Taken before the room is looked up, so this refusal is given even when the room does not
    // exist.
    if (auto scripted = world_.TakeScriptedJoinError()) {
        world_.SendRefusal(connection, Type::JoinRoomError, {ErrorCode::Scripted, *scripted},
                           std::nullopt, &extra);
        return;
    }
    // Also the answer for a room its guard keeps from this user: the same words.
    const Refusal unknown{ErrorCode::UnknownRoom,
                          "Room " + (byName ? name : std::string("?")) + " does not exist"};
    auto room = byName ? world_.FindRoom(user->zone(), name) : world_.FindRoom(user->zone(), id);
    if (!room) {
        world_.SendRefusal(connection, Type::JoinRoomError, unknown, std::nullopt, &extra);
        return;
    }
    if (auto refused = world_.JoinRoom(user, room, asSpectator ? JoinAs::Spectator : JoinAs::Player,
                                       password)) {
        world_.SendRefusal(connection, Type::JoinRoomError,
                           refused->code == ErrorCode::UnknownRoom ? unknown : *refused,
                           std::nullopt, &extra);
        return;
    }
    // The old room is left only after the join has succeeded, so a refused join leaves the user
    // where he was. A client that names the room it has just joined as the one to leave stays in
    // it, thanks to the comparison.
    if (leaveId >= 0) {
        if (auto old = world_.FindRoom(user->zone(), leaveId); old && old != room) {
            world_.LeaveRoom(user, old);
        }
    }
}

void ClientRequests::Leave(const std::shared_ptr<User>& user, const DataObject& message) {
    RequestParams in(message);
    const auto* id = in.Required<std::int32_t>(key::roomId);
    if (!in.ok()) {
        RefuseMalformed(user->connection(), Type::LeaveRoom, in);
        return;
    }
    // Being in the room is checked here, so LeaveRoom is called only for a room among the user's
    // own.
    auto room = JoinedRoom(*user, *id);
    if (!room) {
        world_.SendRefusal(
            user->connection(), Type::Error,
            {ErrorCode::RoomNotJoined, "Room " + std::to_string(*id) + " not joined"},
            Type::LeaveRoom);
        return;
    }
    world_.LeaveRoom(user, room);
}

void ClientRequests::SetVariables(const std::shared_ptr<User>& user, const DataObject& message) {
    RequestParams in(message);
    const auto* variables = in.Required<DataObject>(key::variables);
    if (!in.ok()) {
        RefuseMalformed(user->connection(), Type::SetUserVariables, in);
        return;
    }
    // The World returns the reason as text only, and the error code is added here.
    if (auto refused = world_.SetUserVariables(user, *variables)) {
        world_.SendRefusal(user->connection(), Type::Error, {ErrorCode::BadUserVariable, *refused},
                           Type::SetUserVariables);
    }
}

// Serves both directions. The type picks the World's operation and also the error type, so a
// failed switch is answered as the one that was asked for.
void ClientRequests::Switch(const std::shared_ptr<User>& user, Type type,
                            const DataObject& message) {
    RequestParams in(message);
    const auto* id = in.Required<std::int32_t>(key::roomId);
    if (!in.ok()) {
        RefuseMalformed(user->connection(), type, in);
        return;
    }
    const bool toPlayer = type == Type::SpectatorToPlayer;
    const auto errorType = toPlayer ? Type::SpectatorToPlayerError : Type::PlayerToSpectatorError;
    DataObject extra;
    // Added once the id is known to have been read; both refusals below carry it.
    extra.PutInt(key::roomId, *id);
    auto room = JoinedRoom(*user, *id);
    if (!room) {
        world_.SendRefusal(user->connection(), errorType,
                           {ErrorCode::RoomNotJoined, "Room not joined"}, std::nullopt, &extra);
        return;
    }
    auto refused =
        toPlayer ? world_.SpectatorToPlayer(user, room) : world_.PlayerToSpectator(user, room);
    if (refused) {
        world_.SendRefusal(user->connection(), errorType, *refused, std::nullopt, &extra);
    }
}

// Subscribing and unsubscribing differ only in the World's operation and in the error type, and a
// refusal names the group it concerns.
void ClientRequests::Group(const std::shared_ptr<User>& user, Type type,
                           const DataObject& message) {
    RequestParams in(message);
    const auto* group = in.Required<std::string>(key::group);
    if (!in.ok()) {
        RefuseMalformed(user->connection(), type, in);
        return;
    }
    const bool subscribe = type == Type::SubscribeRoomGroup;
    auto refused = subscribe ? world_.SubscribeRoomGroup(user, *group)
                             : world_.UnsubscribeRoomGroup(user, *group);
    if (refused) {
        DataObject extra;
        extra.PutUtfString(key::group, *group);
        world_.SendRefusal(user->connection(),
                           subscribe ? Type::SubscribeRoomGroupError
                                     : Type::UnsubscribeRoomGroupError,
                           *refused, std::nullopt, &extra);
    }
}

void ClientRequests::RouteToExtension(const std::shared_ptr<User>& user,
                                      const DataObject& message) {
    RequestParams in(message);
    ExtensionRequest request;
    request.user = user;
    // A missing command does not end the reading: the name stays empty and the check after the
    // last key refuses the request.
    if (const auto* command = in.Required<std::string>(key::command)) {
        request.command = *command;
    }
    // Without parameters the handler gets an empty object instead of a null pointer, so handlers
    // can dereference the parameters straight away, as the club statistics do.
    request.params = in.Optional<std::shared_ptr<const DataObject>>(
        key::params, std::make_shared<const DataObject>());
    // An absent room id is allowed and means a request outside a room. One that is present is read
    // as required, so a value of the wrong kind makes the request malformed and does not pass for
    // no room.
    const auto* roomId =
        message.ContainsKey(key::roomId) ? in.Required<std::int32_t>(key::roomId) : nullptr;
    const auto& connection = user->connection();
    if (!in.ok()) {
        RefuseMalformed(connection, Type::ExtensionRequest, in);
        return;
    }
    if (roomId) {
        request.room = JoinedRoom(*user, *roomId);
        if (!request.room) {
            world_.SendRefusal(
                connection, Type::Error,
                {ErrorCode::RoomNotJoined, "Room " + std::to_string(*roomId) + " not joined"},
                Type::ExtensionRequest);
            return;
        }
    }
    // The group pointer is null when the request names no room; otherwise it points into the room
    // that the request keeps alive.
    const auto* found = world_.extensions().Find(
        user->zone(), request.room ? &request.room->group() : nullptr, request.command);
    if (!found) {
        world_.Log("connection " + std::to_string(connection->id()) + ": no extension handles \"" +
                   request.command + "\" in zone " + user->zone());
        world_.SendRefusal(
            connection, Type::Error,
            {ErrorCode::NoExtension, "No extension handles command \"" + request.command + "\""},
            Type::ExtensionRequest);
        return;
    }
    // A copy: the handler may unregister itself.
    const ExtensionHandler handler = *found;
    // A handler that throws costs only its own request: the failure is logged and answered, and
    // the caller goes on. This holds for exceptions derived from std::exception; others pass
    // through.
    try {
        handler(world_, request);
    } catch (const std::exception& error) {
        world_.Log("connection " + std::to_string(connection->id()) + ": extension command \"" +
                   request.command + "\" failed: " + error.what());
        world_.SendRefusal(connection, Type::Error,
                           {ErrorCode::ExtensionFailed,
                            "Command \"" + request.command + "\" failed: " + error.what()},
                           Type::ExtensionRequest);
    }
}

void ClientRequests::PublicMessage(const std::shared_ptr<User>& user, const DataObject& message) {
    RequestParams in(message);
    // The room id is optional to the reader, so a message without one is looked up as room -1 and
    // answered as a room not joined, not as malformed.
    const auto id = in.Optional<std::int32_t>(key::roomId, -1);
    const auto* text = in.Required<std::string>(key::message);
    if (!in.ok()) {
        RefuseMalformed(user->connection(), Type::PublicMessage, in);
        return;
    }
    auto room = JoinedRoom(*user, id);
    if (!room) {
        world_.SendRefusal(user->connection(), Type::Error,
                           {ErrorCode::RoomNotJoined, "A public message needs a joined room"},
                           Type::PublicMessage);
        return;
    }
    // The rules return the text to pass on, which is sent in place of the one received. When they
    // return nothing, the message is dropped and no refusal is sent from here.
    const auto relayed = world_.publicMessageRules().Check(world_, user, *room, *text);
    if (relayed) {
        world_.SendPublicMessage(user, *room, *relayed, message.Find(key::params));
    }
}

} // namespace server
