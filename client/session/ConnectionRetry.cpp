#include "client/session/ConnectionRetry.h"

#include "client/session/ConnectionProbe.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/ui/Warning.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/device/WebRequestOperation.h"
#include "engine/log/Debug.h"

namespace client {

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

void ConnectionRetry::OnConnectionLost(const std::string&) {
    ShowPopup(true);
}

void ConnectionRetry::OnRetryClick() {
    ShowPopup(false);
    StartCoroutine(checkInternetConnection());
}

void ConnectionRetry::onQuit() {
    engine::Application::Quit();
}

engine::Routine ConnectionRetry::checkInternetConnection() {
    const engine::WebResponse probe =
        co_await engine::WebRequestOperation(engine::WebRequest::Get(ConnectionProbe::address()));
    if (!probe.ok()) {
        engine::Debug::Log("Connection check: " + probe.error);
        ShowPopup(true);
        co_return;
    }
    // A fresh host: the old one goes with its listeners, and the next operation makes another.
    if (engine::GameObject* host = engine::GameObject::Find("SFS")) {
        engine::Destroy(host);
    }
    co_await engine::WaitForSeconds{1};

    // The callbacks may outlive this screen; they check that it still exists.
    const engine::Ref<ConnectionRetry> self(this);
    const auto popupAgain = [self](const std::string&) {
        if (self) {
            self->ShowPopup(true);
        }
    };
    SFS::Connect(
        [self, popupAgain] {
            engine::Debug::Log("connected");
            SFS::Login(
                MyInfo::username, "", "cardroomZone",
                [self] {
                    if (!self || self->rejoin != Rejoin::TableRoom) {
                        return;
                    }
                    SFS::JoinRoom(
                        self->roomName,
                        [self](RoomPtr) {
                            if (self) {
                                self->ShowPopup(false);
                            }
                        },
                        [](const std::string&) { Warning::Show(kGameOver); });
                },
                popupAgain);
        },
        [popupAgain](const std::string& message) {
            engine::Debug::Log("error");
            popupAgain(message);
        });
}

} // namespace client
