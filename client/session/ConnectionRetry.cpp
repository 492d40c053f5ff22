/*
 * Brings a lost connection back in a loop: Wait shows the cause and starts CountDown, which ends
 * in TryNow, and that starts checkInternetConnection to probe, connect, log in and, for a table,
 * rejoin the room. A failed probe, connect or login goes through RetryFailed back to Wait with a
 * longer delay, while Succeeded sets the delay back. The steps share delay_, secondsLeft_ and
 * waiting_, and one countdown runs at a time.
 */
#include "client/session/ConnectionRetry.h"

#include "client/services/Localization.h"
#include "client/session/ConnectionProbe.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/ui/Warning.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/device/WebRequestOperation.h"
#include "engine/log/Debug.h"
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace client {

// The subscription lasts while the component is enabled.
void ConnectionRetry::OnEnable() {
    connectionLost_ = SFS::ConnectionToServerLost.Subscribe(
        [this](const std::string& reason) { OnConnectionLost(reason); });
}

void ConnectionRetry::OnDisable() {
    connectionLost_ = {};
}

void ConnectionRetry::ShowPopup(bool shown) {
    if (retryPopup) {
        retryPopup->SetActive(shown);
    }
}

void ConnectionRetry::ShowProgress(bool shown) {
    if (retryProgress) {
        retryProgress->SetActive(shown);
    }
}

// Leaves delay_ as it is, unlike OnConnectionLost, so failures in a row wait longer and longer.
void ConnectionRetry::RetryFailed(const char* messageKey, const std::string& detail) {
    engine::Debug::Log("Connection retry failed: " + detail);
    ShowProgress(false);
    Wait(messageKey);
    ShowPopup(true);
}

void ConnectionRetry::OnConnectionLost(const std::string& reason) {
    engine::Debug::Log("Connection lost: " + reason);
    ShowProgress(false);
    // Must come before Wait, which takes its delay from here.
    delay_ = kFirstDelay;
    Wait("retry_lost");
    ShowPopup(true);
}

void ConnectionRetry::OnRetryClick() {
    // Otherwise the countdown would run on and start a second try beside the clicked one.
    StopCoroutine(countDown_);
    TryNow();
}

void ConnectionRetry::TryNow() {
    // From here on secondsToNextTry gives 0.
    waiting_ = false;
    ShowPopup(false);
    ShowProgress(true);
    StartCoroutine(checkInternetConnection());
}

void ConnectionRetry::Wait(const char* causeKey) {
    // Two countdowns at once would both write secondsLeft_ and each start a try.
    StopCoroutine(countDown_);
    if (messageText) {
        messageText->text = Localization::GetString(causeKey);
    }
    waiting_ = true;
    secondsLeft_ = delay_;
    // The current delay is used first and then doubled for the next wait: 1, 2, 4, 8, 16, then 30,
    // as 32 is cut to kMostDelay.
    delay_ = std::min(delay_ * 2, kMostDelay);
    ShowCountDown();
    countDown_ = StartCoroutine(CountDown());
}

engine::Routine ConnectionRetry::CountDown() {
    // Against the game clock, so that frames of any length add up to the delay.
    const double due = engine::Time::time() + secondsLeft_;
    while (secondsLeft_ > 0) {
        co_await engine::NextFrame{};
        // A long frame can pass the due time; the lower bound keeps the shown number from going
        // negative.
        secondsLeft_ = std::max(due - engine::Time::time(), 0.0);
        ShowCountDown();
    }
    // Called directly and not through OnRetryClick, which would stop countDown_, the very
    // coroutine running here.
    TryNow();
}

void ConnectionRetry::ShowCountDown() {
    if (nextTryText) {
        // Rounded up, so 3.2 s left reads "4" and "0" appears when the time is really over.
        const auto seconds = std::to_string(std::lround(std::ceil(secondsLeft_)));
        nextTryText->text = Localization::GetString("retry_next", {seconds});
    }
}

void ConnectionRetry::Succeeded() {
    delay_ = kFirstDelay;
    ShowProgress(false);
}

void ConnectionRetry::onQuit() {
    engine::Application::Quit();
}

engine::Routine ConnectionRetry::checkInternetConnection() {
    const engine::WebResponse probe =
        co_await engine::WebRequestOperation(engine::WebRequest::Get(ConnectionProbe::address()));
    // Without an answer from the web the old session host stays untouched and no connect is tried.
    if (!probe.ok()) {
        engine::Debug::Log("Connection check: " + probe.error);
        RetryFailed("retry_probe_failed", probe.error);
        co_return;
    }
    // A fresh host: the old one goes with its listeners, and the next operation makes another.
    if (engine::GameObject* host = engine::GameObject::Find("SFS")) {
        engine::Destroy(host);
    }
    co_await engine::WaitForSeconds{1};

    // The callbacks may outlive this screen; they check that it still exists.
    const engine::Ref<ConnectionRetry> self(this);
    // Makes the failure callback for a given text key, so connect and login report in the same way
    // and do nothing once the screen is gone.
    const auto failed = [self](const char* key) {
        return [self, key](const std::string& detail) {
            if (self) {
                self->RetryFailed(key, detail);
            }
        };
    };
    // The steps are nested because each needs the one before: the login runs on the open
    // connection, and the room is joined after the login.
    SFS::Connect(
        [self, failed] {
            engine::Debug::Log("connected");
            // The session token proves the name again: the club and table commands answer.
            SFS::Login(
                MyInfo::username, MyInfo::sessionToken, "cardroomZone",
                [self] {
                    if (!self) {
                        return;
                    }
                    if (self->rejoin != Rejoin::TableRoom) {
                        self->Succeeded();
                        return;
                    }
                    SFS::JoinRoom(
                        self->roomName,
                        [self](RoomPtr) {
                            if (self) {
                                self->Succeeded();
                                self->ShowPopup(false);
                            }
                        },
                        [self](const std::string& detail) {
                            // A refused room ends the retry: no new countdown starts, and the
                            // warning shows even when this component is gone.
                            engine::Debug::Log("Table room not rejoined: " + detail);
                            if (self) {
                                self->ShowProgress(false);
                            }
                            Warning::Show(Localization::GetString("table_game_over"));
                        });
                },
                failed("retry_login_failed"));
        },
        [failed](const std::string& message) {
            engine::Debug::Log("error");
            failed("retry_connect_failed")(message);
        });
}

} // namespace client
