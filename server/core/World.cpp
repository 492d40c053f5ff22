// Sections: set-up and helpers, rooms and users, answers, sign-in, connections, request
// handlers.
#include "server/core/World.h"

#include "realtime/Codec.h"
#include "realtime/DataArray.h"
#include "realtime/DataError.h"
#include "server/core/Room.h"
#include "server/core/User.h"
#include "server/core/Zone.h"

#include <algorithm>
#include <iostream>
#include <set>

namespace server {
namespace {

namespace key = realtime::key;
using realtime::DataObject;
using realtime::ErrorCode;
using realtime::MessageType;

constexpr std::size_t kMaxUserNameBytes = 64;
constexpr std::size_t kMaxVariableNameBytes = 64;
constexpr std::size_t kMaxVariables = 100;

DataObject Message(MessageType type) {
    DataObject message;
    message.PutInt(key::type, static_cast<std::int32_t>(type));
    return message;
}

std::string Fold(std::string_view name) {
    std::string folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return folded;
}

std::optional<std::string> CheckUserName(const std::string& name) {
    if (name.empty()) {
        return "the user name is empty";
    }
    if (name.size() > kMaxUserNameBytes) {
        return "the user name is longer than " + std::to_string(kMaxUserNameBytes) + " bytes";
    }
    if (!realtime::IsValidUtf8(name)) {
        return "the user name is not valid UTF-8";
    }
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) {
            return "the user name contains a control character";
        }
    }
    return std::nullopt;
}

const std::string* OptionalString(const DataObject& message, std::string_view name) {
    const auto* value = message.Find(name);
    return value ? value->TryGet<std::string>() : nullptr;
}

} // namespace

// ---- set-up and helpers ----

World::World(const ServerConfig& config) : config_(config) {
    for (const auto& zoneConfig : config.zones) {
        zones_.emplace(zoneConfig.name, std::make_unique<Zone>(zoneConfig.name));
        for (const auto& room : zoneConfig.rooms) {
            if (auto created = CreateRoom(zoneConfig.name, room); !created) {
                Log("room not created: " + created.error());
            }
        }
    }
}

World::~World() = default;

void World::Log(const std::string& line) const {
    if (config_.log) {
        config_.log(line);
    } else {
        std::cerr << line << std::endl;
    }
}

Zone* World::FindZone(const std::string& name) const {
    auto it = zones_.find(name);
    return it == zones_.end() ? nullptr : it->second.get();
}

std::vector<std::string> World::ZoneNames() const {
    std::vector<std::string> names;
    for (const auto& [name, zone] : zones_) {
        names.push_back(name);
    }
    return names;
}

Connection::Frame World::Encode(const DataObject& message) const {
    auto frame = Connection::MakeFrame(message, config_.maxFrameBytes);
    if (!frame) {
        Log("message not sent: larger than the frame limit of " +
            std::to_string(config_.maxFrameBytes) + " bytes");
    }
    return frame;
}

void World::SendFrame(const std::shared_ptr<User>& to, const Connection::Frame& frame) {
    if (frame && to && to->connection()) {
        to->connection()->Send(frame);
    }
}

void World::SendError(const std::shared_ptr<Connection>& to, MessageType answerType, ErrorCode code,
                      const std::string& text, std::optional<MessageType> requestType,
                      const DataObject* extra) {
    DataObject error = Message(answerType);
    error.PutInt(key::errorCode, static_cast<std::int32_t>(code));
    error.PutUtfString(key::message, text);
    if (requestType) {
        error.PutInt(key::requestType, static_cast<std::int32_t>(*requestType));
    }
    if (extra) {
        for (const auto& [name, value] : *extra) {
            error.Put(name, value);
        }
    }
    if (auto frame = Encode(error)) {
        to->Send(frame);
    }
}

// ---- rooms and users ----

realtime::Expected<std::shared_ptr<Room>, std::string>
World::CreateRoom(const std::string& zoneName, RoomSettings settings) {
    Zone* zone = FindZone(zoneName);
    if (!zone) {
        return realtime::MakeUnexpected("Zone " + zoneName + " does not exist");
    }
    if (settings.name.empty() || !realtime::IsValidUtf8(settings.name)) {
        return realtime::MakeUnexpected(std::string("A room needs a UTF-8 name"));
    }
    if (zone->FindRoom(settings.name)) {
        return realtime::MakeUnexpected("Room " + settings.name + " already exists");
    }
    if (settings.maxUsers < 1 || settings.maxSpectators < 0) {
        return realtime::MakeUnexpected("Room " + settings.name + " needs at least one user slot");
    }
    auto room = std::make_shared<Room>(nextRoomId_++, zoneName, std::move(settings));
    zone->AddRoom(room);
    DataObject added = Message(MessageType::RoomAdded);
    added.PutDataObject(key::room, room->Record(false));
    auto frame = Encode(added);
    for (const auto& [id, user] : zone->users()) {
        if (user->groups().contains(room->group())) {
            SendFrame(user, frame);
        }
    }
    return room;
}

void World::RemoveRoom(const std::shared_ptr<Room>& room) {
    if (!room || room->removed()) {
        return;
    }
    room->MarkRemoved();
    Zone* zone = FindZone(room->zone());
    DataObject removed = Message(MessageType::RoomRemoved);
    removed.PutInt(key::roomId, room->id());
    auto frame = Encode(removed);
    std::set<std::int32_t> told;
    for (const auto& user : room->users()) {
        told.insert(user->id());
        SendFrame(user, frame);
        user->RemoveRoom(*room);
    }
    if (zone) {
        for (const auto& [id, user] : zone->users()) {
            if (!told.contains(id) && user->groups().contains(room->group())) {
                SendFrame(user, frame);
            }
        }
        zone->RemoveRoom(room->id());
    }
}

std::shared_ptr<Room> World::FindRoom(const std::string& zoneName, const std::string& name) const {
    Zone* zone = FindZone(zoneName);
    return zone ? zone->FindRoom(name) : nullptr;
}

std::shared_ptr<User> World::FindUser(const std::string& name) const {
    auto it = usersByName_.find(Fold(name));
    return it == usersByName_.end() ? nullptr : it->second;
}

std::optional<World::Refusal> World::JoinRoom(const std::shared_ptr<User>& user,
                                              const std::shared_ptr<Room>& room, JoinAs joinAs,
                                              const std::string& password) {
    if (!room || room->removed() || room->zone() != user->zone()) {
        return Refusal{ErrorCode::UnknownRoom, "Room does not exist"};
    }
    const std::string& name = room->name();
    if (user->InRoom(*room)) {
        return Refusal{ErrorCode::RoomAlreadyJoined, "Room " + name + " already joined"};
    }
    if (!room->settings().password.empty() && password != room->settings().password) {
        return Refusal{ErrorCode::WrongRoomPassword, "Wrong password for room " + name};
    }
    std::int32_t playerId = 0;
    if (room->isGame()) {
        if (joinAs == JoinAs::Spectator) {
            if (room->spectatorCount() >= room->settings().maxSpectators) {
                return Refusal{ErrorCode::RoomFull, "Room " + name + " is full"};
            }
            playerId = -1;
        } else if ((playerId = room->FreePlayerId()) == 0) {
            return Refusal{ErrorCode::RoomFull, "Room " + name + " is full"};
        }
    } else if (static_cast<std::int32_t>(room->users().size()) >= room->settings().maxUsers) {
        return Refusal{ErrorCode::RoomFull, "Room " + name + " is full"};
    }
    room->Add(user, playerId);
    user->AddRoom(room);
    DataObject joined = Message(MessageType::JoinRoomOk);
    joined.PutDataObject(key::room, room->Record(true));
    SendFrame(user, Encode(joined));
    DataObject enter = Message(MessageType::UserEnterRoom);
    enter.PutInt(key::roomId, room->id());
    enter.PutDataObject(key::user, user->Record(room.get()));
    auto frame = Encode(enter);
    for (const auto& member : room->users()) {
        if (member != user) {
            SendFrame(member, frame);
        }
    }
    return std::nullopt;
}

void World::LeaveRoom(const std::shared_ptr<User>& user, const std::shared_ptr<Room>& room) {
    if (!room || !user->InRoom(*room)) {
        return;
    }
    DataObject exit = Message(MessageType::UserExitRoom);
    exit.PutInt(key::roomId, room->id());
    exit.PutInt(key::userId, user->id());
    auto frame = Encode(exit);
    for (const auto& member : room->users()) {
        SendFrame(member, frame);
    }
    room->Remove(*user);
    user->RemoveRoom(*room);
    if (room->settings().autoRemove && room->users().empty()) {
        RemoveRoom(room);
    }
}

std::optional<World::Refusal> World::SpectatorToPlayer(const std::shared_ptr<User>& user,
                                                       const std::shared_ptr<Room>& room) {
    if (!room->isGame()) {
        return Refusal{ErrorCode::NotAGameRoom, "Room " + room->name() + " is not a game room"};
    }
    if (room->PlayerIdOf(*user) >= 0) {
        return Refusal{ErrorCode::NotASpectator,
                       user->name() + " is not a spectator in room " + room->name()};
    }
    const std::int32_t playerId = room->FreePlayerId();
    if (playerId == 0) {
        return Refusal{ErrorCode::RoomFull, "No free player slot in room " + room->name()};
    }
    room->SetPlayerId(*user, playerId);
    DataObject done = Message(MessageType::SpectatorToPlayerOk);
    done.PutInt(key::roomId, room->id());
    done.PutInt(key::userId, user->id());
    done.PutInt(key::playerId, playerId);
    SendToRoom(*room, Encode(done));
    return std::nullopt;
}

std::optional<World::Refusal> World::PlayerToSpectator(const std::shared_ptr<User>& user,
                                                       const std::shared_ptr<Room>& room) {
    if (!room->isGame()) {
        return Refusal{ErrorCode::NotAGameRoom, "Room " + room->name() + " is not a game room"};
    }
    if (room->PlayerIdOf(*user) <= 0) {
        return Refusal{ErrorCode::NotAPlayer,
                       user->name() + " is not a player in room " + room->name()};
    }
    if (room->spectatorCount() >= room->settings().maxSpectators) {
        return Refusal{ErrorCode::RoomFull, "No free spectator slot in room " + room->name()};
    }
    room->SetPlayerId(*user, -1);
    DataObject done = Message(MessageType::PlayerToSpectatorOk);
    done.PutInt(key::roomId, room->id());
    done.PutInt(key::userId, user->id());
    SendToRoom(*room, Encode(done));
    return std::nullopt;
}

std::optional<std::string> World::SetUserVariables(const std::shared_ptr<User>& user,
                                                   const DataObject& variables) {
    std::size_t added = 0;
    for (const auto& [name, value] : variables) {
        if (name.empty() || name.size() > kMaxVariableNameBytes) {
            return "A user variable name must have 1 to " + std::to_string(kMaxVariableNameBytes) +
                   " bytes";
        }
        if (!value.IsNull() && !user->variables().ContainsKey(name)) {
            ++added;
        }
    }
    if (user->variables().size() + added > kMaxVariables) {
        return "A user may have at most " + std::to_string(kMaxVariables) + " variables";
    }
    for (const auto& [name, value] : variables) {
        if (value.IsNull()) {
            user->mutableVariables().Remove(name);
        } else {
            user->mutableVariables().Put(name, value);
        }
    }
    DataObject update = Message(MessageType::UserVariablesUpdate);
    update.PutInt(key::userId, user->id());
    update.PutDataObject(key::variables, variables);
    auto frame = Encode(update);
    std::set<std::int32_t> told{user->id()};
    SendFrame(user, frame);
    for (const auto& room : user->rooms()) {
        for (const auto& member : room->users()) {
            if (told.insert(member->id()).second) {
                SendFrame(member, frame);
            }
        }
    }
    return std::nullopt;
}

// ---- answers ----

void World::SendToRoom(const Room& room, const Connection::Frame& frame) {
    for (const auto& member : room.users()) {
        SendFrame(member, frame);
    }
}

namespace {
DataObject ExtensionMessage(const std::string& command, const DataObject& params,
                            const Room* room) {
    DataObject message = Message(MessageType::ExtensionResponse);
    message.PutUtfString(key::command, command);
    message.PutDataObject(key::params, params);
    if (room) {
        message.PutInt(key::roomId, room->id());
    }
    return message;
}
} // namespace

void World::SendExtensionResponse(const std::string& command, const DataObject& params,
                                  const std::shared_ptr<User>& to, const Room* room) {
    SendFrame(to, Encode(ExtensionMessage(command, params, room)));
}

void World::SendExtensionResponse(const std::string& command, const DataObject& params,
                                  const std::vector<std::shared_ptr<User>>& to, const Room* room) {
    auto frame = Encode(ExtensionMessage(command, params, room));
    for (const auto& user : to) {
        SendFrame(user, frame);
    }
}

void World::SendExtensionResponseToRoom(const std::string& command, const DataObject& params,
                                        const Room& room) {
    SendToRoom(room, Encode(ExtensionMessage(command, params, &room)));
}

void World::SendMessage(const std::shared_ptr<User>& to, const DataObject& message) {
    SendFrame(to, Encode(message));
}

void World::SendMessage(const std::shared_ptr<Connection>& to, const DataObject& message) {
    if (auto frame = Encode(message)) {
        to->Send(frame);
    }
}

void World::Disconnect(const std::shared_ptr<User>& user, ErrorCode code,
                       const std::string& reason) {
    if (user && user->connection()) {
        user->connection()->Close(code, reason);
    }
}

// ---- sign-in ----

void World::MarkAuthenticated(const std::shared_ptr<User>& user, const std::string& accountName) {
    if (!user || !user->connection() || accountName.empty()) {
        return;
    }
    auto it = sessions_.find(user->connection()->id());
    if (it == sessions_.end() || it->second.user != user) {
        return;
    }
    it->second.provenName = Fold(accountName);
    if (Fold(user->name()) == it->second.provenName) {
        user->MarkAuthenticated();
    }
}

// ---- connections ----

void World::OnConnected(const std::shared_ptr<Connection>& connection) {
    sessions_[connection->id()] = Session{connection, nullptr, {}};
}

void World::OnClosed(const std::shared_ptr<Connection>& connection) {
    auto it = sessions_.find(connection->id());
    if (it == sessions_.end()) {
        return;
    }
    LogOut(it->second, "", false);
    sessions_.erase(it);
}

void World::CloseAll(ErrorCode code, const std::string& reason) {
    for (auto& [id, session] : sessions_) {
        session.connection->Close(code, reason);
    }
}

void World::OnMessage(const std::shared_ptr<Connection>& connection, const DataObject& message) {
    auto it = sessions_.find(connection->id());
    if (it == sessions_.end()) {
        return;
    }
    Session& session = it->second;
    if (interceptor_ && interceptor_(*this, connection, session.user, message)) {
        return;
    }
    const auto type = static_cast<MessageType>(message.GetInt(key::type));
    try {
        Dispatch(session, type, message);
    } catch (const realtime::DataError& error) {
        Log("connection " + std::to_string(connection->id()) +
            ": malformed request: " + error.what());
        SendError(connection, MessageType::Error, ErrorCode::MalformedMessage,
                  std::string("Malformed request: ") + error.what(), type);
    }
}

// ---- request handlers ----

void World::Dispatch(Session& session, MessageType type, const DataObject& message) {
    if (type == MessageType::Login) {
        HandleLogin(session, message);
        return;
    }
    const bool known = (type >= MessageType::Logout && type <= MessageType::PublicMessage);
    if (!session.user && known) {
        SendError(session.connection, MessageType::Error, ErrorCode::NotLoggedIn, "Not logged in",
                  type);
        return;
    }
    switch (type) {
    case MessageType::Logout:
        LogOut(session, "", true);
        break;
    case MessageType::JoinRoom:
        HandleJoin(session, message);
        break;
    case MessageType::LeaveRoom:
        HandleLeave(session, message);
        break;
    case MessageType::SetUserVariables:
        if (auto refused = SetUserVariables(session.user, message.GetDataObject(key::variables))) {
            SendError(session.connection, MessageType::Error, ErrorCode::BadUserVariable, *refused,
                      type);
        }
        break;
    case MessageType::SpectatorToPlayer:
    case MessageType::PlayerToSpectator:
        HandleSwitch(session, type, message);
        break;
    case MessageType::SubscribeRoomGroup:
    case MessageType::UnsubscribeRoomGroup:
        HandleGroup(session, type, message);
        break;
    case MessageType::ExtensionRequest:
        HandleExtension(session, message);
        break;
    case MessageType::PublicMessage:
        HandlePublicMessage(session, message);
        break;
    default:
        Log("connection " + std::to_string(session.connection->id()) + ": unknown message type " +
            std::to_string(static_cast<std::int32_t>(type)));
        SendError(session.connection, MessageType::Error, ErrorCode::UnknownMessageType,
                  "Unknown message type " + std::to_string(static_cast<std::int32_t>(type)), type);
        break;
    }
}

void World::HandleLogin(Session& session, const DataObject& message) {
    const auto& zoneName = message.GetUtfString(key::zone);
    const auto& name = message.GetUtfString(key::userName);
    if (session.user) {
        SendError(session.connection, MessageType::LoginError, ErrorCode::AlreadyLoggedIn,
                  "Already logged in as " + session.user->name() + " in zone " +
                      session.user->zone());
        return;
    }
    Zone* zone = FindZone(zoneName);
    if (!zone) {
        SendError(session.connection, MessageType::LoginError, ErrorCode::UnknownZone,
                  "Zone " + zoneName + " does not exist");
        return;
    }
    if (auto problem = CheckUserName(name)) {
        SendError(session.connection, MessageType::LoginError, ErrorCode::BadUserName,
                  "Invalid user name: " + *problem);
        return;
    }
    // Only a connection that proved the name may take it from the one holding it; anyone else
    // gets a guest name, so typing another player's name cannot log him out.
    std::string loginName = name;
    const bool proven = !session.provenName.empty() && session.provenName == Fold(name);
    if (auto it = usersByName_.find(Fold(name)); it != usersByName_.end()) {
        if (proven) {
            auto older = sessions_.find(it->second->connection()->id());
            if (older != sessions_.end()) {
                Log("user " + name + " logged in again: the older login is logged out");
                LogOut(older->second, "Logged in from another connection", true);
            }
        } else {
            loginName = GuestName(name);
            Log("connection " + std::to_string(session.connection->id()) + ": " + name +
                " is logged in elsewhere; this login gets the guest name " + loginName);
        }
    }
    auto user = std::make_shared<User>(nextUserId_++, loginName, zoneName, session.connection);
    if (proven) {
        user->MarkAuthenticated();
    }
    zone->AddUser(user);
    usersByName_[Fold(loginName)] = user;
    session.user = user;
    DataObject ok = Message(MessageType::LoginOk);
    ok.PutUtfString(key::zone, zoneName);
    ok.PutDataObject(key::me, user->Record(nullptr));
    SendFrame(user, Encode(ok));
}

// The typed name, shortened to fit, then "#" and a number: nobody holds it, and the "#" (which
// no account name has) marks it as a guest's.
std::string World::GuestName(const std::string& name) {
    while (true) {
        std::string suffix = "#";
        suffix += std::to_string(nextGuestNumber_++);
        std::size_t keep = std::min(name.size(), kMaxUserNameBytes - suffix.size());
        while (keep > 0 && keep < name.size() &&
               (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) {
            --keep;
        }
        std::string guest = name.substr(0, keep) + suffix;
        if (!usersByName_.contains(Fold(guest))) {
            return guest;
        }
    }
}

void World::LogOut(Session& session, const std::string& reason, bool tellUser) {
    auto user = session.user;
    if (!user) {
        if (tellUser) {
            SendError(session.connection, MessageType::Error, ErrorCode::NotLoggedIn,
                      "Not logged in", MessageType::Logout);
        }
        return;
    }
    const auto rooms = user->rooms();
    for (const auto& room : rooms) {
        LeaveRoom(user, room);
    }
    if (Zone* zone = FindZone(user->zone())) {
        zone->RemoveUser(user->id());
    }
    if (auto it = usersByName_.find(Fold(user->name()));
        it != usersByName_.end() && it->second == user) {
        usersByName_.erase(it);
    }
    session.user.reset();
    if (tellUser) {
        DataObject done = Message(MessageType::LogoutOk);
        done.PutUtfString(key::zone, user->zone());
        done.PutUtfString(key::reason, reason);
        SendMessage(session.connection, done);
    }
}

std::shared_ptr<Room> World::JoinedRoom(const User& user, const DataObject& message) const {
    const auto* value = message.Find(key::roomId);
    const auto* id = value ? value->TryGet<std::int32_t>() : nullptr;
    if (!id) {
        return nullptr;
    }
    for (const auto& room : user.rooms()) {
        if (room->id() == *id) {
            return room;
        }
    }
    return nullptr;
}

void World::HandleJoin(Session& session, const DataObject& message) {
    const auto& user = session.user;
    DataObject extra;
    const std::string* name = OptionalString(message, key::roomName);
    if (name) {
        extra.PutUtfString(key::roomName, *name);
    }
    if (scriptedJoinError_) {
        const std::string text = std::move(*scriptedJoinError_);
        scriptedJoinError_.reset();
        SendError(session.connection, MessageType::JoinRoomError, ErrorCode::Scripted, text,
                  std::nullopt, &extra);
        return;
    }
    Zone* zone = FindZone(user->zone());
    std::shared_ptr<Room> room;
    if (name) {
        room = zone->FindRoom(*name);
    } else if (const auto* id = message.Find(key::roomId); id && id->TryGet<std::int32_t>()) {
        room = zone->FindRoom(*id->TryGet<std::int32_t>());
    }
    if (!room) {
        SendError(session.connection, MessageType::JoinRoomError, ErrorCode::UnknownRoom,
                  "Room " + (name ? *name : std::string("?")) + " does not exist", std::nullopt,
                  &extra);
        return;
    }
    const auto* spectator = message.Find(key::spectator);
    const bool asSpectator = spectator && spectator->TryGet<bool>() && *spectator->TryGet<bool>();
    const std::string* password = OptionalString(message, key::password);
    if (auto refused = JoinRoom(user, room, asSpectator ? JoinAs::Spectator : JoinAs::Player,
                                password ? *password : std::string())) {
        SendError(session.connection, MessageType::JoinRoomError, refused->code, refused->message,
                  std::nullopt, &extra);
        return;
    }
    if (const auto* leave = message.Find(key::roomToLeave)) {
        if (const auto* leaveId = leave->TryGet<std::int32_t>(); leaveId && *leaveId >= 0) {
            auto old = zone->FindRoom(*leaveId);
            if (old && old != room) {
                LeaveRoom(user, old);
            }
        }
    }
}

void World::HandleLeave(Session& session, const DataObject& message) {
    auto room = JoinedRoom(*session.user, message);
    if (!room) {
        SendError(session.connection, MessageType::Error, ErrorCode::RoomNotJoined,
                  "Room " + std::to_string(message.GetInt(key::roomId)) + " not joined",
                  MessageType::LeaveRoom);
        return;
    }
    LeaveRoom(session.user, room);
}

void World::HandleSwitch(Session& session, MessageType type, const DataObject& message) {
    const bool toPlayer = type == MessageType::SpectatorToPlayer;
    const auto errorType =
        toPlayer ? MessageType::SpectatorToPlayerError : MessageType::PlayerToSpectatorError;
    DataObject extra;
    extra.PutInt(key::roomId, message.GetInt(key::roomId));
    auto room = JoinedRoom(*session.user, message);
    if (!room) {
        SendError(session.connection, errorType, ErrorCode::RoomNotJoined, "Room not joined",
                  std::nullopt, &extra);
        return;
    }
    auto refused =
        toPlayer ? SpectatorToPlayer(session.user, room) : PlayerToSpectator(session.user, room);
    if (refused) {
        SendError(session.connection, errorType, refused->code, refused->message, std::nullopt,
                  &extra);
    }
}

void World::HandleGroup(Session& session, MessageType type, const DataObject& message) {
    const auto& group = message.GetUtfString(key::group);
    auto& groups = session.user->groups();
    DataObject extra;
    extra.PutUtfString(key::group, group);
    if (type == MessageType::SubscribeRoomGroup) {
        if (groups.contains(group)) {
            SendError(session.connection, MessageType::SubscribeRoomGroupError,
                      ErrorCode::AlreadySubscribed, "Already subscribed to group " + group,
                      std::nullopt, &extra);
            return;
        }
        groups.insert(group);
        realtime::DataArray list;
        for (const auto& [id, room] : FindZone(session.user->zone())->rooms()) {
            if (room->group() == group) {
                list.AddDataObject(room->Record(false));
            }
        }
        DataObject ok = Message(MessageType::SubscribeRoomGroupOk);
        ok.PutUtfString(key::group, group);
        ok.PutDataArray(key::roomList, std::move(list));
        SendFrame(session.user, Encode(ok));
        return;
    }
    if (!groups.erase(group)) {
        SendError(session.connection, MessageType::UnsubscribeRoomGroupError,
                  ErrorCode::NotSubscribed, "Not subscribed to group " + group, std::nullopt,
                  &extra);
        return;
    }
    DataObject ok = Message(MessageType::UnsubscribeRoomGroupOk);
    ok.PutUtfString(key::group, group);
    SendFrame(session.user, Encode(ok));
}

void World::HandleExtension(Session& session, const DataObject& message) {
    ExtensionRequest request;
    request.user = session.user;
    request.command = message.GetUtfString(key::command);
    request.params = message.ContainsKey(key::params) ? message.GetDataObjectPtr(key::params)
                                                      : std::make_shared<const DataObject>();
    if (message.ContainsKey(key::roomId)) {
        request.room = JoinedRoom(*session.user, message);
        if (!request.room) {
            SendError(session.connection, MessageType::Error, ErrorCode::RoomNotJoined,
                      "Room " + std::to_string(message.GetInt(key::roomId)) + " not joined",
                      MessageType::ExtensionRequest);
            return;
        }
    }
    const auto* handler = extensions_.Find(
        session.user->zone(), request.room ? &request.room->group() : nullptr, request.command);
    if (!handler) {
        Log("no extension handles \"" + request.command + "\" in zone " + session.user->zone());
        SendError(session.connection, MessageType::Error, ErrorCode::NoExtension,
                  "No extension handles command \"" + request.command + "\"",
                  MessageType::ExtensionRequest);
        return;
    }
    try {
        (*handler)(*this, request);
    } catch (const std::exception& error) {
        Log("extension command \"" + request.command + "\" failed: " + error.what());
        SendError(session.connection, MessageType::Error, ErrorCode::ExtensionFailed,
                  "Command \"" + request.command + "\" failed: " + error.what(),
                  MessageType::ExtensionRequest);
    }
}

void World::HandlePublicMessage(Session& session, const DataObject& message) {
    auto room = JoinedRoom(*session.user, message);
    if (!room) {
        SendError(session.connection, MessageType::Error, ErrorCode::RoomNotJoined,
                  "A public message needs a joined room", MessageType::PublicMessage);
        return;
    }
    DataObject out = Message(MessageType::PublicMessage);
    out.PutInt(key::roomId, room->id());
    DataObject sender;
    sender.PutInt(key::id, session.user->id());
    sender.PutUtfString(key::name, session.user->name());
    out.PutDataObject(key::user, std::move(sender));
    out.PutUtfString(key::message, message.GetUtfString(key::message));
    if (const auto* params = message.Find(key::params)) {
        out.Put(key::params, *params);
    }
    SendToRoom(*room, Encode(out));
}

} // namespace server
