#pragma once

#include "SessionFixture.h"
#include "client/lobby/ClubDetail.h"
#include "client/lobby/LobbyManager.h"
#include "realtime/DataObject.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
class Button;
class InputField;
class Label;
} // namespace engine

namespace client {

// SessionFixture with the lobby's commands scripted on the server: each test says what the
// server answers to "ClubDetails", "GetRunningTables", "JoinPrivateRoom" and "JoinTable", and
// reads what it was sent. The lobby is a rig of the widgets LobbyManager drives, under the
// shared overlays (loader, warning box), with empty stand-ins for the scenes it loads.
class LobbyFixture : public SessionFixture {
protected:
    using Script = std::function<realtime::DataObject(const realtime::DataObject& request)>;

    LobbyFixture();

    // The server answers `command` (sent to the zone) with what `script` makes of the request;
    // a command without a script is only recorded.
    void Answer(const std::string& command, Script script);
    // What the server received for `command`, in order.
    std::vector<realtime::DataObject> Received(const std::string& command);
    // Waits until the server has received `count` requests of `command`.
    bool WaitForRequests(const std::string& command, std::size_t count);

    struct Rig {
        LobbyManager* lobby;
        engine::GameObject* clubParent;
        engine::GameObject* tableParent;
        ClubDetail* header;
        engine::GameObject* createJoinPanel;
        engine::InputField* privateRoomname;
        engine::Button* joinBtn;
        engine::Label* playerName;
        engine::Label* playerBalance;
    };
    // Builds the lobby and activates it (which asks for the clubs).
    Rig BuildLobby();

    // One "clubDetails" element / "GetRunningTables" element.
    static std::string ClubText(const std::string& id, const std::string& name,
                                const std::string& manager, double amount, int members = 0);
    static std::string TableText(const std::string& name, const std::string& type,
                                 const std::string& seated, int seats);
    static realtime::DataObject Clubs(std::vector<std::string> texts);
    static realtime::DataObject Tables(std::vector<std::string> texts);
    static realtime::DataObject Status(bool status, const std::string& name);

    bool LoaderShown() const;
    // The warning box's text while it is open, else "".
    std::string WarningShown() const;
    std::string ActiveScene() const;

private:
    // Shared with the server's handlers, which may outlive the fixture's own members.
    struct Scripted {
        std::mutex mutex;
        std::map<std::string, std::vector<realtime::DataObject>> received;
        std::map<std::string, Script> scripts;
    };
    std::shared_ptr<Scripted> scripted_ = std::make_shared<Scripted>();
};

} // namespace client
