#pragma once

#include "client/rummy/RummyMessage.h"
#include "client/session/SFSCallbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticEvent.h"
#include "engine/core/Subscription.h"

#include <string>

namespace engine {
class Label;
}

namespace realtime {
class DataObject;
}

namespace client::rummy {

// The Rummy screen's decoder and its way in and out. It keeps the responses of the one room it
// entered (and the zone's answers to finding one), reads each into its record and raises the
// command's event with the record; a response whose values do not read is dropped with the
// debug line "Rummy <room>: dropped <reason>". Frame loop only.
class SFSGame : public engine::Component {
public:
    static engine::StaticEvent<const LoadInfo&> OnInfoLoaded;
    static engine::StaticEvent<const LoadDealer&> OnDealerSelect;
    static engine::StaticEvent<const LoadBoot&> OnBootLoaded;
    static engine::StaticEvent<const LoadCardDistribute&> OnCardLoaded;
    static engine::StaticEvent<const LoadTurnStatus&> OnTurnLoaded;
    static engine::StaticEvent<const LoadPickCard&> OnPickCardLoaded;
    static engine::StaticEvent<const LoadPickOpenCard&> OnPickOpenCardLoaded;
    static engine::StaticEvent<const LoadDiscard&> OnDiscardLoaded;
    static engine::StaticEvent<const LoadDeclareData&> OnPlayerDeclare;
    static engine::StaticEvent<const LoadDeclareStatus&> OnDeclareStatusLoaded;
    static engine::StaticEvent<const LoadWinner&> OnWinner;
    static engine::StaticEvent<const LoadDrop&> OnDrop;
    static engine::StaticEvent<const LoadDirectWinner&> OnDirectWinner;
    static engine::StaticEvent<> OnRestart;
    static engine::StaticEvent<const LoadScoreboard&> OnScoreboard;
    static engine::StaticEvent<const LoadDeclarationCheck&> OnDeclarationChecked;
    static engine::StaticEvent<const LoadActionRefused&> OnActionRefused;

    static constexpr const char* kLobbyScene = "Lobby";

    // Where the entry's progress and refusals are written; optional.
    engine::Ref<engine::Label> statusText;

    // The room this screen plays in, once the server named one.
    const std::string& roomName() const { return roomName_; }

    // The entry: into "RummyZone" under the signed-in name, proved with the session token, then
    // into a room with a free seat that the zone names.
    void Testing();
    // Leaves the table, goes back to the lobby's zone and loads the lobby, whatever fails.
    void LeaveRoom();
    // Sends a table request to this screen's room; nothing before a room was named.
    void Send(const std::string& cmd, const realtime::DataObject& params) const;

    void OnExtensionResponseRecieved(const std::string& cmd, const realtime::DataObject& params,
                                     RoomPtr room);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Raise(const RummyMessage& message);
    void Status(const std::string& text);
    void JoinFound(const std::string& room);

    std::string roomName_;
    engine::Subscription response_;
};

} // namespace client::rummy
