/*
 * Fixes the numbers and short strings that both ends of a connection must agree on. A message is
 * told apart by its type number, a refusal by its error code, and the values inside are found
 * under the string keys. Nothing here runs, but changing a number or a string breaks any peer
 * built with the old one.
 */
#pragma once

#include <cstdint>
#include <string_view>

// Message types, error codes and keys of the wire protocol (docs/protocol.md). Shared by the
// client and the server so that both sides spell every key the same way.
namespace realtime {

inline constexpr std::int32_t kProtocolVersion = 1;

// Every value is written out, so adding an enumerator does not renumber the others. Where a
// request has both outcomes they follow it directly, as in Login 10, LoginOk 11, LoginError 12.
// The fixed underlying type lets any 32-bit number be cast to this enum, so a received value may
// match no enumerator and a switch has to allow for that.
enum class MessageType : std::int32_t {
    Handshake = 1,
    HandshakeOk = 2,
    Login = 10,
    LoginOk = 11,
    LoginError = 12,
    Logout = 13,
    LogoutOk = 14,
    JoinRoom = 20,
    JoinRoomOk = 21,
    JoinRoomError = 22,
    LeaveRoom = 23,
    UserEnterRoom = 24,
    UserExitRoom = 25,
    RoomAdded = 26,
    RoomRemoved = 27,
    SetUserVariables = 30,
    UserVariablesUpdate = 31,
    SpectatorToPlayer = 40,
    SpectatorToPlayerOk = 41,
    SpectatorToPlayerError = 42,
    PlayerToSpectator = 43,
    PlayerToSpectatorOk = 44,
    PlayerToSpectatorError = 45,
    SubscribeRoomGroup = 50,
    SubscribeRoomGroupOk = 51,
    SubscribeRoomGroupError = 52,
    UnsubscribeRoomGroup = 53,
    UnsubscribeRoomGroupOk = 54,
    UnsubscribeRoomGroupError = 55,
    ExtensionRequest = 60,
    ExtensionResponse = 61,
    PublicMessage = 70,
    Ping = 80,
    Pong = 81,
    Error = 90,
    Disconnect = 91,
};

// None is zero, so a value-initialized ErrorCode means no error. The codes run without gaps from 0
// to 26, with Scripted set apart at 99.
enum class ErrorCode : std::int32_t {
    None = 0,
    BadProtocolVersion = 1,
    HandshakeRequired = 2,
    UnknownMessageType = 3,
    MalformedMessage = 4,
    NotLoggedIn = 5,
    AlreadyLoggedIn = 6,
    UnknownZone = 7,
    BadUserName = 8,
    UnknownRoom = 9,
    RoomAlreadyJoined = 10,
    RoomFull = 11,
    WrongRoomPassword = 12,
    RoomNotJoined = 13,
    NotASpectator = 14,
    NotAPlayer = 15,
    NotAGameRoom = 16,
    AlreadySubscribed = 17,
    NotSubscribed = 18,
    NoExtension = 19,
    ExtensionFailed = 20,
    BadUserVariable = 21,
    LoggedInElsewhere = 22,
    ServerShutdown = 23,
    IdleTimeout = 24,
    SendQueueFull = 25,
    TooManyConnections = 26,
    Scripted = 99,
};

// Keys of the message envelope and of the room and user records.
namespace key {
// The keys are plain C strings: == between two of them compares addresses, so compare through
// std::string or std::string_view.
inline constexpr const char* type = "t";
inline constexpr const char* version = "v";
inline constexpr const char* clientName = "cl";
inline constexpr const char* maxFrame = "mf";
inline constexpr const char* pingInterval = "ka";
inline constexpr const char* silenceLimit = "sl";
inline constexpr const char* webPort = "wp";
inline constexpr const char* webHttps = "ws";
inline constexpr const char* zone = "z";
inline constexpr const char* userName = "u";
inline constexpr const char* password = "pw";
inline constexpr const char* params = "p";
inline constexpr const char* me = "me";
inline constexpr const char* reason = "rs";
inline constexpr const char* roomName = "n";
inline constexpr const char* roomId = "r";
inline constexpr const char* roomToLeave = "lv";
inline constexpr const char* spectator = "sp";
inline constexpr const char* room = "rm";
// Same string as userName, so one object cannot carry both; the kind of message decides which is
// meant.
inline constexpr const char* user = "u";
inline constexpr const char* userId = "ui";
inline constexpr const char* variables = "uv";
inline constexpr const char* playerId = "pid";
inline constexpr const char* group = "g";
inline constexpr const char* roomList = "rl";
inline constexpr const char* command = "c";
inline constexpr const char* message = "m";
inline constexpr const char* errorCode = "ec";
inline constexpr const char* requestType = "rt";
inline constexpr const char* timestamp = "ts";
// Room record.
inline constexpr const char* id = "i";
// Same string as roomName.
inline constexpr const char* name = "n";
inline constexpr const char* isGame = "gm";
// Shares "pw" with password: here it belongs to a room record, there to a request.
inline constexpr const char* hasPassword = "pw";
inline constexpr const char* maxUsers = "mu";
inline constexpr const char* maxSpectators = "ms";
inline constexpr const char* userCount = "uc";
inline constexpr const char* spectatorCount = "sc";
inline constexpr const char* userList = "ul";
} // namespace key

} // namespace realtime
