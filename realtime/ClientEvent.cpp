/*
 * Turns client events into readable text. Describe starts from the name EventTypeName gives and
 * adds whichever of command, room and group the event carries; neither function changes the event
 * or keeps state.
 */
#include "realtime/ClientEvent.h"

#include "realtime/Room.h"

namespace realtime {

// The results are string literals, so callers may keep the pointer and must not free it. The
// switch has no default, which lets compilers that check enum switches warn when a new type lacks
// a name.
const char* EventTypeName(ClientEventType type) {
    switch (type) {
    case ClientEventType::Connection:
        return "Connection";
    case ClientEventType::ConnectionLost:
        return "ConnectionLost";
    case ClientEventType::Login:
        return "Login";
    case ClientEventType::LoginError:
        return "LoginError";
    case ClientEventType::Logout:
        return "Logout";
    case ClientEventType::RoomJoin:
        return "RoomJoin";
    case ClientEventType::RoomJoinError:
        return "RoomJoinError";
    case ClientEventType::UserEnterRoom:
        return "UserEnterRoom";
    case ClientEventType::UserExitRoom:
        return "UserExitRoom";
    case ClientEventType::UserVariablesUpdate:
        return "UserVariablesUpdate";
    case ClientEventType::SpectatorToPlayer:
        return "SpectatorToPlayer";
    case ClientEventType::SpectatorToPlayerError:
        return "SpectatorToPlayerError";
    case ClientEventType::PlayerToSpectator:
        return "PlayerToSpectator";
    case ClientEventType::PlayerToSpectatorError:
        return "PlayerToSpectatorError";
    case ClientEventType::RoomGroupSubscribe:
        return "RoomGroupSubscribe";
    case ClientEventType::RoomGroupSubscribeError:
        return "RoomGroupSubscribeError";
    case ClientEventType::RoomGroupUnsubscribe:
        return "RoomGroupUnsubscribe";
    case ClientEventType::RoomGroupUnsubscribeError:
        return "RoomGroupUnsubscribeError";
    case ClientEventType::RoomAdded:
        return "RoomAdded";
    case ClientEventType::RoomRemoved:
        return "RoomRemoved";
    case ClientEventType::ExtensionResponse:
        return "ExtensionResponse";
    case ClientEventType::PublicMessage:
        return "PublicMessage";
    case ClientEventType::Error:
        return "Error";
    }
    // Reached only by a value that matches no case, such as an integer cast to the enum.
    return "unknown event";
}

// Parts that are empty or null are left out. An ExtensionResponse with command "move" in a room
// named lobby gives: ExtensionResponse "move" in room lobby. With none of them set, the text is
// just the type name.
std::string Describe(const ClientEvent& event) {
    std::string text = EventTypeName(event.type);
    if (!event.command.empty()) {
        text.append(" \"").append(event.command).append("\"");
    }
    if (event.room) {
        text.append(" in room ").append(event.room->name());
    }
    if (!event.groupId.empty()) {
        text.append(" of group ").append(event.groupId);
    }
    return text;
}

} // namespace realtime
