/*
 * Connects the Rummy screen to the server and turns its responses into static events. Testing
 * enters the zone and asks for a room; the answer comes back through OnExtensionResponseRecieved
 * and Raise, which calls JoinFound. roomName_ ties the steps together: it is set when joining
 * starts, decides which room's responses are accepted and where Send goes, and is cleared by
 * LeaveRoom. As the events are static, listeners subscribe without holding an SFSGame.
 */
#include "client/rummy/SFSGame.h"

#include "client/rummy/RummyCommands.h"
#include "client/rummy/ZoneEntry.h"
#include "client/services/Localization.h"
#include "client/session/SFS.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Debug.h"
#include "engine/ui/Label.h"
#include "realtime/DataObject.h"
#include "realtime/Room.h"

namespace client::rummy {

namespace rc = commands;

// There is one event for each record that Raise passes on. LoadRoomFound has none, because this
// class acts on it itself.
engine::StaticEvent<const LoadInfo&> SFSGame::OnInfoLoaded;
engine::StaticEvent<const LoadDealer&> SFSGame::OnDealerSelect;
engine::StaticEvent<const LoadBoot&> SFSGame::OnBootLoaded;
engine::StaticEvent<const LoadCardDistribute&> SFSGame::OnCardLoaded;
engine::StaticEvent<const LoadTurnStatus&> SFSGame::OnTurnLoaded;
engine::StaticEvent<const LoadPickCard&> SFSGame::OnPickCardLoaded;
engine::StaticEvent<const LoadPickOpenCard&> SFSGame::OnPickOpenCardLoaded;
engine::StaticEvent<const LoadDiscard&> SFSGame::OnDiscardLoaded;
engine::StaticEvent<const LoadDeclareData&> SFSGame::OnPlayerDeclare;
engine::StaticEvent<const LoadDeclareStatus&> SFSGame::OnDeclareStatusLoaded;
engine::StaticEvent<const LoadWinner&> SFSGame::OnWinner;
engine::StaticEvent<const LoadDrop&> SFSGame::OnDrop;
engine::StaticEvent<const LoadDirectWinner&> SFSGame::OnDirectWinner;
engine::StaticEvent<> SFSGame::OnRestart;
engine::StaticEvent<const LoadScoreboard&> SFSGame::OnScoreboard;
engine::StaticEvent<const LoadDeclarationCheck&> SFSGame::OnDeclarationChecked;
engine::StaticEvent<const LoadActionRefused&> SFSGame::OnActionRefused;

namespace {

// Merges the lambdas into one callable, so that std::visit picks the branch by record type. A
// record in the variant without a branch is a compile error, not a lost message.
template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

// A seat refused for want of chips says where to get them.
std::string SeatRefusal(const std::string& message) {
    // Only the text shown is localized. The prefix below is tested on the server's own message,
    // since a translation need not begin with those words.
    const std::string shown = Localization::ServerText(message);
    // Searching backwards from position 0 can match only at the start, so this is a "begins with"
    // test.
    return message.rfind(rc::kTooFewChips, 0) == 0
               ? shown + ". " + Localization::GetString("rummy_need_chips")
               : shown;
}

// Asks the session's current list each time instead of keeping a pointer, so a room already left
// gives null. Callers must handle that.
RoomPtr JoinedRoom(const std::string& name) {
    for (const RoomPtr& room : SFS::joinedRooms())
        if (room && room->name() == name)
            return room;
    return nullptr;
}

} // namespace

void SFSGame::OnEnable() {
    response_ = SFS::ExtensionResponseReceived.Subscribe(
        [this](const std::string& cmd, const realtime::DataObject& params, RoomPtr room) {
            OnExtensionResponseRecieved(cmd, params, std::move(room));
        });
}

void SFSGame::OnDisable() {
    response_ = {};
}

void SFSGame::Status(const std::string& text) {
    if (statusText)
        statusText->text = text;
}

void SFSGame::Testing() {
    Status(Localization::GetString("rummy_finding"));
    // The zone is entered asynchronously. The callbacks test this Ref because the screen may have
    // closed in the meantime.
    engine::Ref<SFSGame> self(this);
    EnterZone(
        rc::kZone,
        [self] {
            if (self)
                SFS::SendExtensionRequestOnZone(rc::kFindRoom, realtime::DataObject{});
        },
        [self](const std::string& message) {
            if (self)
                self->Status(Localization::ServerText(message));
        });
}

void SFSGame::JoinFound(const std::string& room) {
    // Set before the join is asked for: OnExtensionResponseRecieved drops room responses while the
    // name is empty, and the table's first ones could come before the success callback.
    roomName_ = room;
    engine::Ref<SFSGame> self(this);
    SFS::JoinRoom(
        room,
        [self](RoomPtr) {
            if (self)
                self->Status("");
        },
        [self](const std::string& message) {
            if (self)
                self->Status(message);
        });
}

void SFSGame::LeaveRoom() {
    engine::Debug::Log("leve room");
    // Captures nothing from this object, so it can finish after the screen is gone. The lobby
    // scene loads even when its zone cannot be entered, so the player is not left at the table.
    auto backToLobby = [] {
        EnterZone(
            rc::kLobbyZone, [] { engine::SceneManager::LoadSceneAsync(kLobbyScene); },
            [](const std::string& message) {
                engine::Debug::LogError("Rummy: back to the lobby's zone failed: " + message);
                engine::SceneManager::LoadSceneAsync(kLobbyScene);
            });
    };
    // The room must be looked up before the name is cleared. Clearing it at once, without waiting
    // for the server, makes late responses from the table be ignored.
    RoomPtr room = JoinedRoom(roomName_);
    roomName_.clear();
    if (!room) {
        backToLobby();
        return;
    }
    // A failed leave takes the same way back as a successful one.
    SFS::LeaveRoom(room, backToLobby, [backToLobby](const std::string&) { backToLobby(); });
}

void SFSGame::Send(const std::string& cmd, const realtime::DataObject& params) const {
    // With no joined room of that name the request is dropped silently, for example after
    // LeaveRoom.
    if (RoomPtr room = JoinedRoom(roomName_))
        SFS::SendExtensionRequest(cmd, params, room);
}

void SFSGame::OnExtensionResponseRecieved(const std::string& cmd,
                                          const realtime::DataObject& params, RoomPtr room) {
    // The zone's answers come with no room; a table's only from the room this screen entered.
    if (room && (roomName_.empty() || room->name() != roomName_))
        return;
    RummyDecodeResult decoded = DecodeRummyMessage(cmd, params);
    // A malformed response is logged and dropped whole, so no listener sees a half-read record. A
    // result with neither error nor message raises nothing.
    if (!decoded.error.empty()) {
        engine::Debug::LogError("Rummy " + roomName_ + ": dropped " + decoded.error);
        return;
    }
    if (decoded.message)
        Raise(*decoded.message);
}

void SFSGame::Raise(const RummyMessage& message) {
    std::visit(Overloaded{
                   [](const LoadInfo& r) { OnInfoLoaded.Invoke(r); },
                   [](const LoadDealer& r) { OnDealerSelect.Invoke(r); },
                   [](const LoadBoot& r) { OnBootLoaded.Invoke(r); },
                   [](const LoadCardDistribute& r) { OnCardLoaded.Invoke(r); },
                   [](const LoadTurnStatus& r) { OnTurnLoaded.Invoke(r); },
                   [](const LoadPickCard& r) { OnPickCardLoaded.Invoke(r); },
                   [](const LoadPickOpenCard& r) { OnPickOpenCardLoaded.Invoke(r); },
                   [](const LoadDiscard& r) { OnDiscardLoaded.Invoke(r); },
                   [](const LoadDeclareData& r) { OnPlayerDeclare.Invoke(r); },
                   [](const LoadDeclareStatus& r) { OnDeclareStatusLoaded.Invoke(r); },
                   [](const LoadWinner& r) { OnWinner.Invoke(r); },
                   [](const LoadDrop& r) { OnDrop.Invoke(r); },
                   [](const LoadDirectWinner& r) { OnDirectWinner.Invoke(r); },
                   [](const LoadRestart&) { OnRestart.Invoke(); },
                   [](const LoadScoreboard& r) { OnScoreboard.Invoke(r); },
                   [](const LoadDeclarationCheck& r) { OnDeclarationChecked.Invoke(r); },
                   [this](const LoadRoomFound& r) {
                       // Only the first room found is joined; a further answer is ignored while a
                       // name is held.
                       if (roomName_.empty() && !r.room.empty())
                           JoinFound(r.room);
                   },
                   [this](const LoadActionRefused& r) {
                       // Refusals met while looking for a seat go to the status text. The event is
                       // raised for them too, and SFSEventHandler leaves both commands out of its
                       // pop-up.
                       if (r.command == rc::kFindRoom || r.command == rc::kJoin)
                           Status(SeatRefusal(r.message));
                       OnActionRefused.Invoke(r);
                   },
               },
               message);
}

} // namespace client::rummy
