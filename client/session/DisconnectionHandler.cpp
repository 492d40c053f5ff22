/*
 * Brings three triggers together in Reaction, which writes a log line: the connection-lost event,
 * a check one frame after enabling, and the return from a pause.
 */
#include "client/session/DisconnectionHandler.h"

#include "client/session/SFS.h"
#include "engine/log/Debug.h"

namespace client {

void DisconnectionHandler::OnEnable() {
    connectionLost_ = SFS::ConnectionToServerLost.Subscribe(
        [this](const std::string&) { StartCoroutine(Reaction()); });
    StartCoroutine(CheckNextFrame());
}

void DisconnectionHandler::OnDisable() {
    connectionLost_ = {};
}

void DisconnectionHandler::OnApplicationPause(bool paused) {
    if (!paused) {
        Check();
    }
}

bool DisconnectionHandler::Check() {
    // An inactive component starts no coroutine, but the caller still gets the connection state.
    if (!SFS::connected() && isActiveAndEnabled()) {
        StartCoroutine(Reaction());
    }
    return SFS::connected();
}

engine::Routine DisconnectionHandler::CheckNextFrame() {
    co_await engine::NextFrame{};
    Check();
}

engine::Routine DisconnectionHandler::Reaction() {
    engine::Debug::Log("DisconnectionHandler: not connected to the game server");
    // Nothing is awaited; the co_return makes this function a coroutine, as StartCoroutine needs.
    co_return;
}

} // namespace client
