#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/core/Template.h"

#include <cstddef>
#include <map>
#include <string>

namespace engine {
class Button;
class GameObject;
class Label;
} // namespace engine

namespace client {

class Table;
class TableToggle;

// The host of the "Gameplay" scene's table rooms: joins the room chosen in the lobby and every
// further one chosen in the in-table browser, and opens a table view with its tab for each, up
// to three; leaving them all goes back to the lobby. Built with the Teen Patti table, whose views
// it creates. Frame loop only.
class CommonHandler : public engine::Component {
public:
    static constexpr const char* kLobbyScene = "Lobby";
    static constexpr std::size_t kMaxTables = 3;

    engine::Template<Table> gameTableObject;
    engine::Ref<engine::GameObject> gameTableParent;
    engine::Template<TableToggle> tableToggle;
    engine::Ref<engine::GameObject> toggleParent;
    // The tab that opens the in-table browser; hidden while three tables are held.
    engine::Ref<engine::GameObject> plusIcon;
    // Shown to the club's manager only.
    engine::Ref<engine::Button> addButton;
    // The in-table browser's panel, closed when a further table is joined.
    engine::Ref<engine::GameObject> commonTableObject;
    // Says why the table chosen in the lobby could not be entered (its label gets the reason).
    engine::Ref<engine::GameObject> joinRefused;
    engine::Ref<engine::Label> joinRefusedText;

    // The table views held, by room name.
    static std::map<std::string, engine::Ref<engine::GameObject>> tables;
    static engine::Ref<CommonHandler> instance;

    // Opens a view for a joined table room on the active host; nothing when it is held already
    // or three are.
    static void createTable(const std::string& tableName);
    // Joins a table room and opens its view on the active host (a switch to another table).
    static void JoinTable(const std::string& room);
    // A view left its room while others stay: the plus tab comes back and another table to the
    // front.
    static void TableClosed(const std::string& tableName);
    // Leaves the tables one after another, then loads the lobby.
    void leaveRooms();
    // Leaves every room at once and loads the lobby.
    void leaveAllRoom();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void Join(const std::string& room);
    void generate(const std::string& tableName);

    engine::Subscription joinTable_;
};

} // namespace client
