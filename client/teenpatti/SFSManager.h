#pragma once

#include "client/session/SFSCallbacks.h"
#include "client/teenpatti/TableMessage.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <string>

namespace engine {
class GameObject;
class Label;
} // namespace engine

namespace client {

class GameManager;

// The decoder of one table view: keeps the responses of its own table room, reads each into its
// record and hands the record to the table's controller; shows the table-level notices itself.
// A response whose values do not read is dropped with a debug line naming the table and the key.
// Frame loop only.
class SFSManager : public engine::Component {
public:
    // The table's room; written by the table view.
    std::string roomName;
    // The room of the last accepted response.
    RoomPtr gameRoom;

    engine::Ref<GameManager> gameManger;
    engine::Ref<engine::GameObject> notification;
    engine::Ref<engine::Label> notificationText;
    engine::Ref<engine::GameObject> ErrorPopUp;
    engine::Ref<engine::Label> errorMessageText;

    void OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params,
                             RoomPtr room);
    // The table's notice bar, shown with `text` (closed by its own button).
    void ShowNotice(const std::string& text);
    // Asks the server for a seat at another running table like this one.
    void SwitchTable();
    // Sends a table request to this table's room (the joined room of that name until a response
    // of it has been accepted), never to another table's.
    void Send(const std::string& cmd, const realtime::DataObject& params) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

private:
    void Handle(const TableMessage& message);
    void ShowError(const std::string& text);
    void Close(const std::string& why);

    engine::Subscription response_;
};

} // namespace client
