#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <string>

namespace engine {
class Button;
class Canvas;
class GameObject;
} // namespace engine

namespace client {

class ConnectionRetry;
class SFSManager;

// One table view of the "Gameplay" scene: its decoder, controller, betting panel and seats
// below it, bound to one table room by `tableName`. It comes to the front when its tab is
// chosen, leaves its room (the last table left goes back to the lobby), asks the server to
// remove the table (after a confirmation), asks for a seat at another table like it, closes when
// the server closes the table, and rejoins its room after a lost connection. Frame loop only.
class Table : public engine::Component {
public:
    // Drawing orders of the table in front and of those behind it, all below the scene's tabs
    // and its shared loader and warning box.
    static constexpr int kFrontOrder = 8;
    static constexpr int kBackOrder = 5;

    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Button> disbandButton;
    // Asks the table's creator to confirm the removal (optional: without it the removal is
    // asked at once).
    engine::Ref<engine::GameObject> removeConfirm;
    engine::Ref<SFSManager> sfsManager;
    // The retry pattern of a table (it rejoins `tableName`).
    engine::Ref<ConnectionRetry> connectionRetry;
    // The tab of this view, set by the host.
    engine::Ref<engine::GameObject> toggle;

    const std::string& tableName() const { return tableName_; }
    void tableName(const std::string& name);

    void OnLeave();
    // Opens the removal's confirmation; ConfirmRemoveRoom asks the server.
    void OnRemoveRoom();
    void ConfirmRemoveRoom();
    void OnSwitchTable();
    // The server seats the player at the table of `room`: this view gives way to that table's.
    void SwitchTo(const std::string& room);
    // The server is closing the table (after the hand in play): the player reads why now, and
    // again when its room goes (also in the lobby, when it was his last table) with this view
    // and its tab.
    void OnTableClosing(const std::string& why);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void onTableSeelcted(const std::string& name);
    void OnRoomRemoved();
    void Close();

    std::string tableName_;
    // The room is being left; a second leave (a closing notice after the button) waits for it.
    bool leaving_ = false;
    // The room a switch goes to once this one is left.
    std::string switchingTo_;
    // Why the server closes the table, once it said so.
    std::string closingReason_;
    bool closed_ = false;
    engine::Subscription selected_, removed_;
};

} // namespace client
