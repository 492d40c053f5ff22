// Sections: lifetime and connection, requests, event processing, message handling, model.
#include "realtime/Client.h"

#include "realtime/ClientConnection.h"
#include "realtime/DataArray.h"
#include "realtime/DataError.h"
#include "realtime/IncomingQueue.h"
#include "realtime/NetworkThread.h"
#include "realtime/Protocol.h"
#include "realtime/Room.h"
#include "realtime/User.h"

#include <algorithm>
#include <iostream>

namespace realtime {
namespace {

// Besides outgoing requests, Send builds its local error replies on this, so each of them carries
// the type by which HandleMessage picks its branch.
DataObject Request(MessageType type) {
    DataObject message;
    message.PutInt(key::type, static_cast<std::int32_t>(type));
    return message;
}

// An absent params key gives an empty object, not null, so listeners of the events filled from
// here can read event.params without a check. When the key is there, the event shares the
// message's object instead of copying it.
std::shared_ptr<const DataObject> ParamsOf(const DataObject& message) {
    if (const auto* params = message.TryGet<std::shared_ptr<const DataObject>>(key::params)) {
        return *params;
    }
    return std::make_shared<const DataObject>();
}

} // namespace

// ---- lifetime and connection ----

Client::Client(ClientOptions options)
    : options_(std::move(options)), network_(options_.network),
      queue_(std::make_shared<IncomingQueue>()) {
    // Clients given the same NetworkThread in their options share it. A client given none makes
    // its own.
    if (!network_) {
        network_ = std::make_shared<NetworkThread>();
    }
}

// Closes the connection without raising any event. The queue is held by shared pointer because the
// connection was handed it too and may still hold it after the client is gone.
Client::~Client() {
    if (connection_) {
        connection_->Close();
    }
}

// Returns at once; the outcome arrives later as a Connection event from ProcessEvents. A call
// while connecting or connected changes no state and queues a failed Connection event instead.
void Client::Connect(const std::string& host, std::uint16_t port) {
    if (state_ != State::Disconnected) {
        QueueLocal(state_ == State::Connected ? "Already connected" : "Already connecting", false);
        return;
    }
    state_ = State::Connecting;
    // The counter is raised before use, so the first connection gets generation 1 and 0 stays free
    // to mark items the client queues itself. Each later connection gets a higher number, which
    // lets ProcessEvents tell its items from those of an earlier one.
    connection_ = std::make_shared<ClientConnection>(*network_, options_, queue_, ++generation_);
    connection_->Start(host, port);
}

// Nothing is raised inside this call: the empty reason keeps DropConnection silent, and the queued
// item brings the event at the next ProcessEvents. It is ConnectionLost if the connection was up,
// or a failed Connection event if it was still being made.
void Client::Disconnect() {
    if (state_ == State::Disconnected) {
        return;
    }
    // Read before DropConnection, which sets the state to Disconnected.
    const bool wasConnected = state_ == State::Connected;
    DropConnection("");
    QueueLocal("Disconnect requested", wasConnected);
}

// Ends the current connection and clears the model. ConnectionLost is raised from here only for a
// non-empty reason and a connection that was up.
void Client::DropConnection(std::string reason) {
    // Raising the generation disowns whatever the old connection has queued. If connection 1 left
    // three messages and handling the first one drops it, the counter becomes 2 and ProcessEvents
    // skips the other two, even within the batch it is working through.
    ++generation_;
    if (connection_) {
        connection_->Close();
        connection_.reset();
    }
    const bool wasConnected = state_ == State::Connected;
    state_ = State::Disconnected;
    ResetModel();
    // The event comes last, when the state is Disconnected and the model empty, so a listener may
    // call Connect right away and sees no leftover rooms or users.
    if (!reason.empty() && wasConnected) {
        ClientEvent event{ClientEventType::ConnectionLost};
        event.message = std::move(reason);
        Raise(event);
    }
}

// Generation 0 makes the item pass the check in ProcessEvents whatever connection is current, so
// it survives the raise of the counter in DropConnection.
void Client::QueueLocal(std::string reason, bool connectionLost) {
    queue_->Push({connectionLost ? Incoming::Kind::Lost : Incoming::Kind::ConnectFailed,
                  0,
                  std::move(reason),
                  {}});
}

// ---- requests ----

void Client::Send(DataObject message) {
    // Connected means the link is up, not that a login succeeded; Login itself has to pass this
    // test.
    if (state_ != State::Connected) {
        DataObject error = Request(MessageType::Error);
        error.PutInt(key::errorCode, static_cast<std::int32_t>(ErrorCode::NotLoggedIn));
        error.PutUtfString(key::message, "Not connected");
        error.PutInt(key::requestType, message.GetInt(key::type));
        queue_->Push({Incoming::Kind::Message, 0, {}, std::move(error)});
        return;
    }
    auto frame = std::make_shared<std::vector<std::uint8_t>>();
    // The message is encoded on the caller's side, so one that cannot be written, or does not fit
    // options_.maxFrameBytes, is reported without any of it being sent, and the connection stays
    // up.
    auto written = AppendFrame(message, *frame, options_.maxFrameBytes);
    if (!written) {
        DataObject error = Request(MessageType::Error);
        error.PutInt(key::errorCode, static_cast<std::int32_t>(ErrorCode::MalformedMessage));
        error.PutUtfString(key::message, "Request not sent: " + written.error().message);
        error.PutInt(key::requestType, message.GetInt(key::type));
        queue_->Push({Incoming::Kind::Message, 0, {}, std::move(error)});
        return;
    }
    connection_->Send(std::move(frame));
}

void Client::Login(const std::string& userName, const std::string& password,
                   const std::string& zone, const DataObject* params) {
    DataObject message = Request(MessageType::Login);
    message.PutUtfString(key::zone, zone);
    message.PutUtfString(key::userName, userName);
    message.PutUtfString(key::password, password);
    if (params) {
        message.PutDataObject(key::params, *params);
    }
    Send(std::move(message));
}

void Client::Logout() {
    Send(Request(MessageType::Logout));
}

// Sends the request and leaves the model alone; the room counts as joined once JoinRoomOk is
// handled. roomIdToLeave goes to the server as given.
void Client::JoinRoom(const std::string& roomName, const std::string& password,
                      std::int32_t roomIdToLeave, JoinAs joinAs) {
    DataObject message = Request(MessageType::JoinRoom);
    message.PutUtfString(key::roomName, roomName);
    message.PutUtfString(key::password, password);
    message.PutInt(key::roomToLeave, roomIdToLeave);
    message.PutBool(key::spectator, joinAs == JoinAs::Spectator);
    Send(std::move(message));
}

// The room stays joined in the model until the server's UserExitRoom message names our own user,
// or the room is removed.
void Client::LeaveRoom(const Room& room) {
    DataObject message = Request(MessageType::LeaveRoom);
    message.PutInt(key::roomId, room.id());
    Send(std::move(message));
}

// The local user keeps its old values until a UserVariablesUpdate message is handled, so reading
// them straight after this call gives the previous state.
void Client::SetUserVariables(const DataObject& variables) {
    DataObject message = Request(MessageType::SetUserVariables);
    message.PutDataObject(key::variables, variables);
    Send(std::move(message));
}

void Client::SpectatorToPlayer(const Room& room) {
    DataObject message = Request(MessageType::SpectatorToPlayer);
    message.PutInt(key::roomId, room.id());
    Send(std::move(message));
}

void Client::PlayerToSpectator(const Room& room) {
    DataObject message = Request(MessageType::PlayerToSpectator);
    message.PutInt(key::roomId, room.id());
    Send(std::move(message));
}

void Client::SubscribeRoomGroup(const std::string& groupId) {
    DataObject message = Request(MessageType::SubscribeRoomGroup);
    message.PutUtfString(key::group, groupId);
    Send(std::move(message));
}

void Client::UnsubscribeRoomGroup(const std::string& groupId) {
    DataObject message = Request(MessageType::UnsubscribeRoomGroup);
    message.PutUtfString(key::group, groupId);
    Send(std::move(message));
}

// Without a room the room key is left out altogether, which addresses the request to the zone
// instead of a room.
void Client::SendExtensionRequest(const std::string& command, const DataObject& params,
                                  const Room* room) {
    DataObject message = Request(MessageType::ExtensionRequest);
    message.PutUtfString(key::command, command);
    message.PutDataObject(key::params, params);
    if (room) {
        message.PutInt(key::roomId, room->id());
    }
    Send(std::move(message));
}

void Client::SendPublicMessage(const std::string& text, const Room* room,
                               const DataObject* params) {
    DataObject message = Request(MessageType::PublicMessage);
    if (room) {
        message.PutInt(key::roomId, room->id());
    }
    message.PutUtfString(key::message, text);
    if (params) {
        message.PutDataObject(key::params, *params);
    }
    Send(std::move(message));
}

// ---- event processing ----

Client::ListenerId Client::AddEventListener(ClientEventType type, Listener listener) {
    const ListenerId id = nextListenerId_++;
    listeners_.emplace(id,
                       std::make_shared<ListenerEntry>(ListenerEntry{type, std::move(listener)}));
    return id;
}

void Client::RemoveEventListener(ListenerId id) {
    auto it = listeners_.find(id);
    if (it != listeners_.end()) {
        // Erasing alone would not stop a Raise already under way, which works from its own copy of
        // the list; the flag does. An unknown id, or one removed before, is ignored.
        it->second->removed = true;
        listeners_.erase(it);
    }
}

void Client::RemoveAllEventListeners() {
    for (auto& [id, entry] : listeners_) {
        entry->removed = true;
    }
    listeners_.clear();
}

void Client::Raise(const ClientEvent& event) {
    // Listeners may add or remove listeners while they run, which would upset a loop over
    // listeners_ itself. A listener added during an event is therefore first called for the next
    // one of its type.
    std::vector<std::shared_ptr<ListenerEntry>> snapshot;
    for (const auto& [id, entry] : listeners_) {
        if (entry->type == event.type) {
            snapshot.push_back(entry);
        }
    }
    for (const auto& entry : snapshot) {
        // Checked just before the call, so a listener removed by an earlier one in this same loop
        // is not called any more.
        if (entry->removed) {
            continue;
        }
        // A listener's fault stays with it: the others and the rest of the batch still run, and
        // the connection, which did nothing wrong, is kept.
        try {
            entry->listener(event);
        } catch (const std::exception& error) {
            Log("a listener of " + Describe(event) + " threw: " + error.what());
        } catch (...) {
            Log("a listener of " + Describe(event) + " threw an exception of unknown type");
        }
    }
}

void Client::Log(const std::string& line) const {
    if (options_.log) {
        options_.log(line);
    } else {
        std::cerr << "realtime client: " << line << std::endl;
    }
}

bool Client::WaitForEvents(std::chrono::milliseconds timeout) {
    return queue_->WaitFor(timeout);
}

// Turns queued items into model changes and events, on the calling thread. A call made from inside
// a listener returns at once, so one item is finished before the next begins.
void Client::ProcessEvents() {
    if (processing_) {
        return;
    }
    processing_ = true;
    // Clears the flag on every way out, including an exception; a flag left set would make all
    // later calls return without doing anything.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{processing_};

    for (auto& item : queue_->TakeAll()) {
        const bool local = item.generation == 0;
        // Compared anew for each item, since a listener can disconnect or reconnect halfway
        // through the batch. Local items have no connection to compare with and always pass.
        if (!local && item.generation != generation_) {
            continue;
        }
        switch (item.kind) {
        case Incoming::Kind::Connected: {
            state_ = State::Connected;
            ClientEvent event{ClientEventType::Connection};
            event.success = true;
            event.params = std::make_shared<const DataObject>(std::move(item.message));
            Raise(event);
            break;
        }
        case Incoming::Kind::ConnectFailed: {
            // A local failure comes from Connect called twice or from Disconnect while connecting.
            // Neither speaks of the current connection, so state_ and connection_ must be left as
            // they are; resetting them could discard a live one.
            if (!local) {
                state_ = State::Disconnected;
                connection_.reset();
            }
            ClientEvent event{ClientEventType::Connection};
            event.message = std::move(item.reason);
            Raise(event);
            break;
        }
        case Incoming::Kind::Lost:
            // A local loss was queued by Disconnect, which has already dropped the connection, so
            // the event is all that remains. A loss reported by the connection itself still needs
            // the full cleanup.
            if (local) {
                ClientEvent event{ClientEventType::ConnectionLost};
                event.message = std::move(item.reason);
                Raise(event);
            } else {
                DropConnection(std::move(item.reason));
            }
            break;
        case Incoming::Kind::Message:
            // Only the model update can throw here: Raise keeps what listeners throw.
            try {
                HandleMessage(item.message);
            } catch (const DataError& error) {
                // A message that does not have the expected shape may have left the model half
                // updated, so the connection is given up and the model cleared with it.
                DropConnection(std::string("Malformed message from the server: ") + error.what());
            }
            break;
        }
    }
}

// ---- message handling ----

void Client::HandleMessage(const DataObject& message) {
    const auto type = static_cast<MessageType>(message.GetInt(key::type));
    switch (type) {
    case MessageType::LoginOk: {
        // A login starts from an empty model, so nothing of an earlier session remains, even on
        // the same connection.
        ResetModel();
        zone_ = message.GetUtfString(key::zone);
        const auto& record = message.GetDataObject(key::me);
        me_ = std::make_shared<User>(record.GetInt(key::id), record.GetUtfString(key::name), true);
        if (const auto* vars = record.TryGet<DataObject>(key::variables)) {
            me_->ApplyVariables(*vars);
        }
        // The same object serves as me_ and as the entry in users_. Later records with our id then
        // update me_ itself, and the pointer comparisons with me_ below hold.
        users_[me_->id()] = me_;
        ClientEvent event{ClientEventType::Login};
        event.user = me_;
        event.zone = zone_;
        event.params = ParamsOf(message);
        Raise(event);
        break;
    }
    case MessageType::LoginError:
    case MessageType::JoinRoomError:
    case MessageType::SpectatorToPlayerError:
    case MessageType::PlayerToSpectatorError:
    case MessageType::SubscribeRoomGroupError:
    case MessageType::UnsubscribeRoomGroupError:
    case MessageType::Error: {
        // A plain Error keeps this value; the inner switch replaces it for the types that have an
        // event of their own.
        ClientEventType eventType = ClientEventType::Error;
        switch (type) {
        case MessageType::LoginError:
            eventType = ClientEventType::LoginError;
            break;
        case MessageType::JoinRoomError:
            eventType = ClientEventType::RoomJoinError;
            break;
        case MessageType::SpectatorToPlayerError:
            eventType = ClientEventType::SpectatorToPlayerError;
            break;
        case MessageType::PlayerToSpectatorError:
            eventType = ClientEventType::PlayerToSpectatorError;
            break;
        case MessageType::SubscribeRoomGroupError:
            eventType = ClientEventType::RoomGroupSubscribeError;
            break;
        case MessageType::UnsubscribeRoomGroupError:
            eventType = ClientEventType::RoomGroupUnsubscribeError;
            break;
        default:
            break;
        }
        ClientEvent event{eventType};
        event.errorCode = static_cast<ErrorCode>(message.GetInt(key::errorCode));
        event.message = message.GetUtfString(key::message);
        event.groupId = message.GetOr(key::group, "");
        event.room = RoomFrom(message);
        if (const auto* user = message.TryGet<DataObject>(key::user)) {
            // The record may name someone in none of our rooms. Such a user is dropped from users_
            // again before the event, whose own pointer keeps the object alive for the listeners.
            event.user = UpsertUser(*user);
            ForgetStrangers();
        }
        Raise(event);
        break;
    }
    case MessageType::LogoutOk: {
        ClientEvent event{ClientEventType::Logout};
        // Copied before ResetModel clears it. The state stays Connected, so another Login can
        // follow on the same connection.
        event.zone = zone_;
        event.message = message.GetOr(key::reason, "");
        ResetModel();
        Raise(event);
        break;
    }
    case MessageType::JoinRoomOk: {
        const auto& record = message.GetDataObject(key::room);
        auto room = UpsertRoom(record);
        room->SetJoined(true);
        for (const auto& element : record.GetDataArray(key::userList)) {
            const auto* userRecord = element.TryObject();
            // The whole message is rejected for one bad entry, since a room with an incomplete
            // user list would be wrong from then on. ProcessEvents catches the error and drops the
            // connection.
            if (!userRecord) {
                throw DataError("ul[]", DataKind::DataObject, element.kind());
            }
            auto user = UpsertUser(*userRecord);
            user->SetPlayerId(room->id(), userRecord->GetOr(key::playerId, 0));
            room->AddUser(user);
        }
        // Erasing first avoids a duplicate and moves a rejoined room to the end, so joined_ stays
        // ordered by latest join. Joining A, B and then A again leaves B, A, and leaving A makes B
        // the last joined room.
        std::erase(joined_, room);
        joined_.push_back(room);
        lastJoined_ = room;
        ClientEvent event{ClientEventType::RoomJoin};
        event.room = room;
        Raise(event);
        break;
    }
    case MessageType::UserEnterRoom: {
        auto room = RoomFrom(message);
        // User lists are kept for joined rooms, so an arrival in a room that is merely listed is
        // ignored.
        if (!room || !room->isJoined()) {
            break;
        }
        const auto& record = message.GetDataObject(key::user);
        auto user = UpsertUser(record);
        user->SetPlayerId(room->id(), record.GetOr(key::playerId, 0));
        room->AddUser(user);
        ClientEvent event{ClientEventType::UserEnterRoom};
        event.room = room;
        event.user = user;
        Raise(event);
        break;
    }
    case MessageType::UserExitRoom: {
        auto room = RoomFrom(message);
        auto user = GetUserById(message.GetInt(key::userId));
        if (!room || !user) {
            break;
        }
        room->RemoveUser(user->id());
        // Needed for our own exit too: RemoveUser has just taken the user off the room's list, so
        // the loop in LeaveRoomLocally no longer reaches it.
        user->ForgetRoom(room->id());
        if (user == me_) {
            LeaveRoomLocally(room);
        }
        ClientEvent event{ClientEventType::UserExitRoom};
        event.room = room;
        event.user = user;
        Raise(event);
        // Runs after the event, so listeners can still find the departed user by id.
        ForgetStrangers();
        break;
    }
    case MessageType::UserVariablesUpdate: {
        auto user = GetUserById(message.GetInt(key::userId));
        if (!user) {
            break;
        }
        ClientEvent event{ClientEventType::UserVariablesUpdate};
        event.user = user;
        event.changedVariables = user->ApplyVariables(message.GetDataObject(key::variables));
        Raise(event);
        break;
    }
    case MessageType::SpectatorToPlayerOk:
    case MessageType::PlayerToSpectatorOk: {
        auto room = RoomFrom(message);
        auto user = GetUserById(message.GetInt(key::userId));
        if (!room || !user) {
            break;
        }
        const bool toPlayer = type == MessageType::SpectatorToPlayerOk;
        // A spectator has player id -1 in that room, whatever the message says.
        const std::int32_t playerId = toPlayer ? message.GetInt(key::playerId) : -1;
        user->SetPlayerId(room->id(), playerId);
        ClientEvent event{toPlayer ? ClientEventType::SpectatorToPlayer
                                   : ClientEventType::PlayerToSpectator};
        event.room = room;
        event.user = user;
        event.playerId = playerId;
        Raise(event);
        break;
    }
    case MessageType::SubscribeRoomGroupOk: {
        const auto& group = message.GetUtfString(key::group);
        // LeaveRoomLocally consults this set: a room of a subscribed group stays listed after we
        // leave it.
        groups_.insert(group);
        for (const auto& element : message.GetDataArray(key::roomList)) {
            if (const auto* record = element.TryObject()) {
                UpsertRoom(*record);
            }
        }
        ClientEvent event{ClientEventType::RoomGroupSubscribe};
        event.groupId = group;
        Raise(event);
        break;
    }
    case MessageType::UnsubscribeRoomGroupOk: {
        const auto& group = message.GetUtfString(key::group);
        groups_.erase(group);
        // Joined rooms of the group are kept, since we are still in them. LeaveRoomLocally drops
        // them later, as their group is then no longer in groups_.
        std::erase_if(rooms_, [&](const auto& entry) {
            return !entry.second->isJoined() && entry.second->groupId() == group;
        });
        ClientEvent event{ClientEventType::RoomGroupUnsubscribe};
        event.groupId = group;
        Raise(event);
        break;
    }
    case MessageType::RoomAdded: {
        ClientEvent event{ClientEventType::RoomAdded};
        event.room = UpsertRoom(message.GetDataObject(key::room));
        Raise(event);
        break;
    }
    case MessageType::RoomRemoved: {
        auto room = RoomFrom(message);
        if (!room) {
            break;
        }
        for (const auto& user : room->UserList()) {
            user->ForgetRoom(room->id());
        }
        LeaveRoomLocally(room);
        // LeaveRoomLocally keeps a room whose group is subscribed, but this one no longer exists,
        // so it is erased here in any case. The local pointer keeps it alive for the event.
        rooms_.erase(room->id());
        ClientEvent event{ClientEventType::RoomRemoved};
        event.room = room;
        Raise(event);
        ForgetStrangers();
        break;
    }
    case MessageType::ExtensionResponse: {
        ClientEvent event{ClientEventType::ExtensionResponse};
        event.command = message.GetUtfString(key::command);
        event.params = ParamsOf(message);
        // Null for an answer that names no room, which is how a listener tells a zone answer from
        // a room's.
        event.room = RoomFrom(message);
        Raise(event);
        break;
    }
    case MessageType::PublicMessage: {
        ClientEvent event{ClientEventType::PublicMessage};
        event.room = RoomFrom(message);
        event.user = UpsertUser(message.GetDataObject(key::user));
        event.message = message.GetUtfString(key::message);
        event.params = ParamsOf(message);
        Raise(event);
        // The sender may share no room with us and be in users_ just for this event.
        ForgetStrangers();
        break;
    }
    default:
        // Types this version does not know are skipped, so a newer server stays usable.
        break;
    }
}

// ---- model ----

void Client::ResetModel() {
    // Callers may still hold these rooms, and their objects would otherwise go on claiming to be
    // joined.
    for (const auto& room : joined_) {
        room->SetJoined(false);
    }
    zone_.clear();
    me_.reset();
    users_.clear();
    rooms_.clear();
    joined_.clear();
    lastJoined_.reset();
    groups_.clear();
}

// Finds or creates the room, so pointers handed out earlier see the update. The name is set at
// creation only, while the properties are overwritten each time: one missing from the record falls
// back to its default, not to its former value.
std::shared_ptr<Room> Client::UpsertRoom(const DataObject& record) {
    const std::int32_t id = record.GetInt(key::id);
    auto& room = rooms_[id];
    if (!room) {
        room = std::make_shared<Room>(id, record.GetUtfString(key::name));
    }
    room->SetProperties(record.GetOr(key::group, ""), record.GetOr(key::isGame, false),
                        record.GetOr(key::hasPassword, false), record.GetOr(key::maxUsers, 0),
                        record.GetOr(key::maxSpectators, 0), record.GetOr(key::userCount, 0),
                        record.GetOr(key::spectatorCount, 0));
    return room;
}

// An existing user keeps its object and name, and a record without variables leaves those it has
// untouched.
std::shared_ptr<User> Client::UpsertUser(const DataObject& record) {
    const std::int32_t id = record.GetInt(key::id);
    auto& user = users_[id];
    if (!user) {
        user = std::make_shared<User>(id, record.GetUtfString(key::name), false);
    }
    if (const auto* vars = record.TryGet<DataObject>(key::variables)) {
        user->ApplyVariables(*vars);
    }
    return user;
}

std::shared_ptr<Room> Client::RoomFrom(const DataObject& message) const {
    const auto* id = message.TryGet<std::int32_t>(key::roomId);
    return id ? GetRoomById(*id) : nullptr;
}

// The pointer passed in must not be an element of joined_ or rooms_, because both are erased from
// here while it is still in use. The callers pass a local copy.
void Client::LeaveRoomLocally(const std::shared_ptr<Room>& room) {
    for (const auto& user : room->UserList()) {
        user->ForgetRoom(room->id());
    }
    room->SetJoined(false);
    std::erase(joined_, room);
    if (lastJoined_ == room) {
        // Falls back to the most recently joined of the remaining rooms, or to null when none is
        // left.
        lastJoined_ = joined_.empty() ? nullptr : joined_.back();
    }
    if (!groups_.contains(room->groupId())) {
        rooms_.erase(room->id());
    }
}

// Users who share no joined room with us are dropped, as the server stops telling us of them.
void Client::ForgetStrangers() {
    std::erase_if(users_, [this](const auto& entry) {
        // We are kept even while in no room, as right after login.
        return entry.second != me_ && !entry.second->InAnyRoom();
    });
}

// Our own user comes first and is skipped in the loop, so it is not listed twice. After a logout
// or a lost connection the list is empty.
std::vector<std::shared_ptr<User>> Client::KnownUsers() const {
    std::vector<std::shared_ptr<User>> users;
    if (me_) {
        users.push_back(me_);
    }
    for (const auto& [id, user] : users_) {
        if (user != me_) {
            users.push_back(user);
        }
    }
    return users;
}

std::shared_ptr<User> Client::GetUserById(std::int32_t id) const {
    auto it = users_.find(id);
    return it == users_.end() ? nullptr : it->second;
}

// Users are keyed by id, so a name takes a pass over all of them; the match is exact, and null
// means no known user has it.
std::shared_ptr<User> Client::GetUserByName(std::string_view name) const {
    for (const auto& [id, user] : users_) {
        if (user->name() == name) {
            return user;
        }
    }
    return nullptr;
}

// Holds joined rooms and those listed through groups or RoomAdded. The vector is a copy, so it
// stays valid while events change the model, though the rooms in it are the shared objects.
std::vector<std::shared_ptr<Room>> Client::RoomList() const {
    std::vector<std::shared_ptr<Room>> rooms;
    for (const auto& [id, room] : rooms_) {
        rooms.push_back(room);
    }
    return rooms;
}

std::shared_ptr<Room> Client::GetRoomByName(std::string_view name) const {
    for (const auto& [id, room] : rooms_) {
        if (room->name() == name) {
            return room;
        }
    }
    return nullptr;
}

// Looks up with find because operator[] would insert an empty entry for an unknown id.
std::shared_ptr<Room> Client::GetRoomById(std::int32_t id) const {
    auto it = rooms_.find(id);
    return it == rooms_.end() ? nullptr : it->second;
}

} // namespace realtime
