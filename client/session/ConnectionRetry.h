#pragma once

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <string>

namespace engine {
class GameObject;
class Label;
} // namespace engine

namespace client {

// The retry pattern shared by the lobby and every table view: the connection drops → the retry
// pop-up shows; Retry probes the web, recreates the session host, reconnects and logs into
// "cardroomZone" again as MyInfo.username (a table also rejoins its room); Quit closes the app.
// The screen adds it next to itself, sets `retryPopup` (and for a table `rejoin` and
// `roomName`) and binds the pop-up's buttons to OnRetryClick and onQuit. The pop-up's message
// says what happened (the connection was lost, or why the last retry failed), and `retryProgress`
// shows while a retry is under way; the details go to the debug log. While the pop-up shows, the
// retry also runs by itself after a delay that doubles from 1 s to at most 30 s (game time), the
// message counting down to it; a click tries at once, and coming back starts the delays anew.
// Frame loop only.
class ConnectionRetry : public engine::Component {
public:
    enum class Rejoin { None, TableRoom };

    static constexpr const char* kGameOver = "Game is already over. Join Another table";
    static constexpr double kFirstDelay = 1;
    static constexpr double kMostDelay = 30;

    // Set up in the scene, with a Retry and a Quit button.
    engine::Ref<engine::GameObject> retryPopup;
    // The pop-up's message, and what shows while a retry is under way (both optional).
    engine::Ref<engine::Label> messageText;
    // When the retry runs by itself next ("Trying again in 4 s."); optional.
    engine::Ref<engine::Label> nextTryText;
    engine::Ref<engine::GameObject> retryProgress;
    Rejoin rejoin = Rejoin::None;
    // The table's room, for Rejoin::TableRoom.
    std::string roomName;

    // Subscribed to SFS::ConnectionToServerLost while active.
    void OnConnectionLost(const std::string& reason);
    // Closes the pop-up, as its own button does, and tries to come back; a failure shows it
    // again.
    void OnRetryClick();
    void onQuit();

    // Seconds until the retry runs by itself; 0 while none is waiting.
    double secondsToNextTry() const { return waiting_ ? secondsLeft_ : 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine checkInternetConnection();
    void ShowPopup(bool shown);
    void TryNow();
    // The pop-up again, saying why (a text key); the retry is over.
    void RetryFailed(const char* messageKey, const std::string& detail);
    void ShowProgress(bool shown);
    // The pop-up shows the text of `causeKey` and counts down to the next try by itself.
    void Wait(const char* causeKey);
    engine::Routine CountDown();
    void ShowCountDown();
    // Back at the table or the lobby: the next loss starts with the first delay.
    void Succeeded();

    engine::Subscription connectionLost_;
    engine::Coroutine countDown_;
    bool waiting_ = false;
    double delay_ = kFirstDelay;
    double secondsLeft_ = 0;
};

} // namespace client
