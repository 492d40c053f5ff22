#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <string>

namespace engine {
class GameObject;
}

namespace client {

// The retry pattern shared by the lobby and every table view: the connection drops → the retry
// pop-up shows; Retry probes the web, recreates the session host, reconnects and logs into
// "cardroomZone" again as MyInfo.username (a table also rejoins its room); Quit closes the app.
// The screen adds it next to itself, sets `retryPopup` (and for a table `rejoin` and
// `roomName`) and binds the pop-up's buttons to OnRetryClick and onQuit. Frame loop only.
class ConnectionRetry : public engine::Component {
public:
    enum class Rejoin { None, TableRoom };

    static constexpr const char* kGameOver = "Game is already over. Join Another table";

    // Set up in the scene, with a Retry and a Quit button.
    engine::Ref<engine::GameObject> retryPopup;
    Rejoin rejoin = Rejoin::None;
    // The table's room, for Rejoin::TableRoom.
    std::string roomName;

    // Subscribed to SFS::ConnectionToServerLost while active.
    void OnConnectionLost(const std::string& reason);
    // Closes the pop-up, as its own button does, and tries to come back; a failure shows it
    // again.
    void OnRetryClick();
    void onQuit();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine checkInternetConnection();
    void ShowPopup(bool shown);

    engine::Subscription connectionLost_;
};

} // namespace client
