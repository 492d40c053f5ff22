// Sections: set-up and helpers, rooms and users, logins, answers, sign-in, connections.
#include "server/core/World.h"

#include "realtime/Codec.h"
#include "realtime/DataArray.h"
#include "server/core/Extension.h"
#include "server/core/Room.h"
#include "server/core/User.h"
#include "server/core/UserVariables.h"
#include "server/core/Zone.h"

#include <algorithm>
#include <set>

namespace server {
namespace {

namespace key = realtime::key;
using realtime::DataObject;
using realtime::ErrorCode;
using realtime::MessageType;

constexpr std::size_t kMaxUserNameBytes = 64;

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

// ---- set-up and helpers ----

World::World(const ServerConfig& config, asio::any_io_executor logicStrand)
    : config_(config), timers_(std::move(logicStrand)) {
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

void World::Log(const std::string& line) {
    if (handling_) {
        auto it = sessions_.find(*handling_);
        if (it != sessions_.end()) {
            if (!it->second.logBudget.Take(LogBudget::Clock::now())) {
                return;
            }
            ReportDroppedLines(it->first, it->second);
        }
    }
    config_.log(line);
}

void World::ReportDroppedLines(std::uint64_t connectionId, Session& session) {
    if (const std::size_t dropped = session.logBudget.TakeDropped()) {
        config_.log("connection " + std::to_string(connectionId) + ": " + std::to_string(dropped) +
                    (dropped == 1 ? " log line" : " log lines") + " dropped");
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

Connection::Frame World::Encode(const DataObject& message) {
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

void World::Notify(const std::vector<std::shared_ptr<Extension>>& extensions, const char* notice,
                   const std::function<void(Extension&)>& call) {
    for (const auto& extension : extensions) {
        try {
            call(*extension);
        } catch (const std::exception& error) {
            Log(std::string("extension notice ") + notice + " failed: " + error.what());
        }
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
        if (user->groups().contains(room->group()) && MayEnter(*user, *room)) {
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
    const auto users = room->users();
    for (const auto& user : users) {
        told.insert(user->id());
        SendFrame(user, frame);
    }
    if (zone) {
        for (const auto& [id, user] : zone->users()) {
            if (!told.contains(id) && user->groups().contains(room->group())) {
                SendFrame(user, frame);
            }
        }
        zone->RemoveRoom(room->id());
    }
    const auto listeners = extensions_.ForRoom(*room);
    for (const auto& user : users) {
        room->Remove(*user);
        user->RemoveRoom(*room);
        Notify(listeners, "OnUserLeftRoom",
               [&](Extension& extension) { extension.OnUserLeftRoom(*this, user, room); });
    }
}

std::shared_ptr<Room> World::FindRoom(const std::string& zoneName, const std::string& name) const {
    Zone* zone = FindZone(zoneName);
    return zone ? zone->FindRoom(name) : nullptr;
}

std::shared_ptr<Room> World::FindRoom(const std::string& zoneName, std::int32_t id) const {
    Zone* zone = FindZone(zoneName);
    return zone ? zone->FindRoom(id) : nullptr;
}

std::shared_ptr<User> World::FindUser(const std::string& name) const {
    auto it = usersByName_.find(Fold(name));
    return it == usersByName_.end() ? nullptr : it->second;
}

bool World::MayEnter(const User& user, const Room& room) {
    const auto guard = roomGuards_.find({room.zone(), room.group()});
    return guard == roomGuards_.end() || guard->second(*this, user, room);
}

std::optional<World::Refusal> World::JoinRoom(const std::shared_ptr<User>& user,
                                              const std::shared_ptr<Room>& room, JoinAs joinAs,
                                              const std::string& password) {
    if (!room || room->removed() || room->zone() != user->zone()) {
        return Refusal{ErrorCode::UnknownRoom, "Room does not exist"};
    }
    if (!MayEnter(*user, *room)) {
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
    DataObject joined = Message(MessageType::JoinRoomOk);
    joined.PutDataObject(key::room, room->Record(true));
    auto answer = Connection::MakeFrame(joined, config_.maxFrameBytes);
    if (!answer) {
        room->Remove(*user);
        Log("join of " + user->name() + " to room " + name +
            " refused: the user list is larger than the frame limit of " +
            std::to_string(config_.maxFrameBytes) + " bytes");
        return Refusal{ErrorCode::RoomFull,
                       "Room " + name + " has too many users to list within the frame limit"};
    }
    user->AddRoom(room);
    SendFrame(user, answer);
    DataObject enter = Message(MessageType::UserEnterRoom);
    enter.PutInt(key::roomId, room->id());
    enter.PutDataObject(key::user, user->Record(room.get()));
    auto frame = Encode(enter);
    for (const auto& member : room->users()) {
        if (member != user) {
            SendFrame(member, frame);
        }
    }
    Notify(extensions_.ForRoom(*room), "OnUserJoinedRoom",
           [&](Extension& extension) { extension.OnUserJoinedRoom(*this, user, room); });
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
    Notify(extensions_.ForRoom(*room), "OnUserLeftRoom",
           [&](Extension& extension) { extension.OnUserLeftRoom(*this, user, room); });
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
    auto result = ApplyUserVariables(user->variables(), variables,
                                     user->authenticated() ? NameProof::Proved : NameProof::None);
    if (!result) {
        return result.error();
    }
    user->ReplaceVariables(std::move(result.value()));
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

std::optional<World::Refusal> World::SubscribeRoomGroup(const std::shared_ptr<User>& user,
                                                        const std::string& group) {
    if (!user->groups().insert(group).second) {
        return Refusal{ErrorCode::AlreadySubscribed, "Already subscribed to group " + group};
    }
    realtime::DataArray list;
    for (const auto& [id, room] : FindZone(user->zone())->rooms()) {
        if (room->group() == group && MayEnter(*user, *room)) {
            list.AddDataObject(room->Record(false));
        }
    }
    DataObject ok = Message(MessageType::SubscribeRoomGroupOk);
    ok.PutUtfString(key::group, group);
    ok.PutDataArray(key::roomList, std::move(list));
    SendFrame(user, Encode(ok));
    return std::nullopt;
}

std::optional<World::Refusal> World::UnsubscribeRoomGroup(const std::shared_ptr<User>& user,
                                                          const std::string& group) {
    if (!user->groups().erase(group)) {
        return Refusal{ErrorCode::NotSubscribed, "Not subscribed to group " + group};
    }
    DataObject ok = Message(MessageType::UnsubscribeRoomGroupOk);
    ok.PutUtfString(key::group, group);
    SendFrame(user, Encode(ok));
    return std::nullopt;
}

void World::SendPublicMessage(const std::shared_ptr<User>& from, const Room& room,
                              const std::string& text, const realtime::DataValue* params) {
    DataObject out = Message(MessageType::PublicMessage);
    out.PutInt(key::roomId, room.id());
    DataObject sender;
    sender.PutInt(key::id, from->id());
    sender.PutUtfString(key::name, from->name());
    out.PutDataObject(key::user, std::move(sender));
    out.PutUtfString(key::message, text);
    if (params) {
        out.Put(key::params, *params);
    }
    SendToRoom(room, Encode(out));
}

// ---- logins ----

realtime::Expected<std::shared_ptr<User>, World::Refusal>
World::LogIn(const std::shared_ptr<Connection>& connection, const std::string& zoneName,
             const std::string& name, const std::string& password) {
    auto it = sessions_.find(connection->id());
    if (it == sessions_.end()) {
        return realtime::MakeUnexpected(Refusal{ErrorCode::NotLoggedIn, "Not connected"});
    }
    Session& session = it->second;
    if (session.user) {
        return realtime::MakeUnexpected(
            Refusal{ErrorCode::AlreadyLoggedIn, "Already logged in as " + session.user->name() +
                                                    " in zone " + session.user->zone()});
    }
    Zone* zone = FindZone(zoneName);
    if (!zone) {
        return realtime::MakeUnexpected(
            Refusal{ErrorCode::UnknownZone, "Zone " + zoneName + " does not exist"});
    }
    auto problem = CheckUserName(name);
    if (!problem && nameRule_) {
        problem = nameRule_(name);
    }
    if (problem) {
        return realtime::MakeUnexpected(
            Refusal{ErrorCode::BadUserName, "Invalid user name: " + *problem});
    }
    if (!password.empty() && loginProof_ && loginProof_(*this, name, password)) {
        session.provenName = Fold(name);
    }
    // Only a connection that proved the name may take it from the one holding it; anyone else
    // gets a guest name, so typing another player's name cannot log him out.
    std::string loginName = name;
    const bool proven = !session.provenName.empty() && session.provenName == Fold(name);
    if (auto held = usersByName_.find(Fold(name)); held != usersByName_.end()) {
        if (proven) {
            if (Session* older = SessionOf(*held->second)) {
                Log("user " + name + " logged in again: the older login is logged out");
                EndLogin(*older, "Logged in from another connection", LoginEnd::Replaced);
            }
        } else {
            loginName = GuestName(name);
            Log("connection " + std::to_string(connection->id()) + ": " + name +
                " is logged in elsewhere; this login gets the guest name " + loginName);
        }
    }
    auto user = std::make_shared<User>(nextUserId_++, loginName, zoneName, connection);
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
    return user;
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

World::Session* World::SessionOf(const User& user) {
    if (!user.connection()) {
        return nullptr;
    }
    auto it = sessions_.find(user.connection()->id());
    return it != sessions_.end() && it->second.user.get() == &user ? &it->second : nullptr;
}

void World::LogOut(const std::shared_ptr<User>& user, const std::string& reason) {
    if (Session* session = user ? SessionOf(*user) : nullptr) {
        EndLogin(*session, reason, LoginEnd::LoggedOut);
    }
}

void World::EndLogin(Session& session, const std::string& reason, LoginEnd end) {
    auto user = session.user;
    if (end != LoginEnd::LoggedOut) {
        user->MarkConnectionLost();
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
    const auto listeners = extensions_.ForZone(user->zone());
    if (end == LoginEnd::Disconnected) {
        Notify(listeners, "OnUserDisconnected",
               [&](Extension& extension) { extension.OnUserDisconnected(*this, user); });
        return;
    }
    DataObject done = Message(MessageType::LogoutOk);
    done.PutUtfString(key::zone, user->zone());
    done.PutUtfString(key::reason, reason);
    SendMessage(session.connection, done);
    Notify(listeners, "OnUserLoggedOut",
           [&](Extension& extension) { extension.OnUserLoggedOut(*this, user); });
}

// ---- answers ----

void World::SendToRoom(const Room& room, const Connection::Frame& frame) {
    for (const auto& member : room.users()) {
        SendFrame(member, frame);
    }
}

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

void World::SendRefusal(const std::shared_ptr<Connection>& to, MessageType answerType,
                        const Refusal& refusal, std::optional<MessageType> requestType,
                        const DataObject* extra) {
    DataObject error = Message(answerType);
    error.PutInt(key::errorCode, static_cast<std::int32_t>(refusal.code));
    error.PutUtfString(key::message, refusal.message);
    if (requestType) {
        error.PutInt(key::requestType, static_cast<std::int32_t>(*requestType));
    }
    if (extra) {
        for (const auto& [name, value] : *extra) {
            error.Put(name, value);
        }
    }
    SendMessage(to, error);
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
    if (!user || accountName.empty()) {
        return;
    }
    Session* session = SessionOf(*user);
    if (!session) {
        return;
    }
    session->provenName = Fold(accountName);
    if (Fold(user->name()) == session->provenName) {
        user->MarkAuthenticated();
    }
}

std::optional<std::string> World::TakeScriptedJoinError() {
    auto text = std::move(scriptedJoinError_);
    scriptedJoinError_.reset();
    return text;
}

// ---- connections ----

void World::OnConnected(const std::shared_ptr<Connection>& connection) {
    sessions_.insert_or_assign(
        connection->id(),
        Session{connection,
                nullptr,
                {},
                LogBudget(kLogLinesPerConnection, kLogBudgetPeriod, LogBudget::Clock::now())});
}

void World::OnClosed(const std::shared_ptr<Connection>& connection) {
    auto it = sessions_.find(connection->id());
    if (it == sessions_.end()) {
        return;
    }
    if (it->second.user) {
        EndLogin(it->second, "", LoginEnd::Disconnected);
    }
    ReportDroppedLines(it->first, it->second);
    sessions_.erase(connection->id());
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
    const auto user = it->second.user;
    handling_ = connection->id();
    if (!interceptor_ || !interceptor_(*this, connection, user, message)) {
        requests_.Handle(connection, user, message);
    }
    handling_.reset();
}

} // namespace server
