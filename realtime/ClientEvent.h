#pragma once

#include "realtime/DataObject.h"
#include "realtime/Protocol.h"

#include <memory>
#include <string>
#include <vector>

namespace realtime {

class Room;
class User;

enum class ClientEventType {
    Connection,          // success, message (the reason when it failed), params: HandshakeOk
    ConnectionLost,      // message: the reason
    Login,               // user (me), zone
    LoginError,          // errorCode, message
    Logout,              // zone, message: "" when asked for, else why the server logged us out
    RoomJoin,            // room
    RoomJoinError,       // errorCode, message (the server's text), user: whom it concerns or null
    UserEnterRoom,       // room, user
    UserExitRoom,        // room, user
    UserVariablesUpdate, // user, changedVariables
    SpectatorToPlayer,   // room, user, playerId
    SpectatorToPlayerError,    // room (may be null), errorCode, message
    PlayerToSpectator,         // room, user
    PlayerToSpectatorError,    // room (may be null), errorCode, message
    RoomGroupSubscribe,        // groupId
    RoomGroupSubscribeError,   // groupId, errorCode, message
    RoomGroupUnsubscribe,      // groupId
    RoomGroupUnsubscribeError, // groupId, errorCode, message
    RoomAdded,                 // room
    RoomRemoved,               // room
    ExtensionResponse,         // command, params, room (null for the zone)
    PublicMessage,             // room, user (the sender), message, params
    Error, // errorCode, message: a request the server refused with no typed answer
};

// The enumerator's name ("ExtensionResponse").
const char* EventTypeName(ClientEventType type);

// One event of the client, raised by ProcessEvents. Fields not listed for a type are empty.
struct ClientEvent {
    explicit ClientEvent(ClientEventType eventType) : type(eventType) {}

    ClientEventType type;
    bool success = false;
    std::string message;
    ErrorCode errorCode = ErrorCode::None;
    std::string zone;
    std::string command;
    std::shared_ptr<const DataObject> params;
    std::shared_ptr<Room> room;
    std::shared_ptr<User> user;
    std::vector<std::string> changedVariables;
    std::string groupId;
    std::int32_t playerId = 0;
};

// The event's type with what identifies it (command, room, group) for a log line; no params, as
// they may hold secrets.
std::string Describe(const ClientEvent& event);

} // namespace realtime
