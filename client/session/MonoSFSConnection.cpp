/*
 * Passes a button's call on to the static SFS session and records in `connected` that a connect or
 * a login succeeded, which the quit handling checks later.
 */
#include "client/session/MonoSFSConnection.h"

#include "client/session/SFS.h"
#include "engine/core/Ref.h"

namespace client {

namespace {

// The answer may come after the component is gone.
SuccessCallback MarkConnected(MonoSFSConnection* component) {
    return [self = engine::Ref<MonoSFSConnection>(component)] {
        if (self) {
            self->connected = true;
        }
    };
}

} // namespace

void MonoSFSConnection::Connect() {
    SFS::Connect(MarkConnected(this));
}

void MonoSFSConnection::Dosconnect() {
    SFS::Disconnect();
}

void MonoSFSConnection::Login() {
    SFS::Login(username, "", zone, MarkConnected(this));
}

void MonoSFSConnection::Logout() {
    SFS::Logout();
}

void MonoSFSConnection::Switch() {
    SFS::SwitchZone(zone);
}

void MonoSFSConnection::OnApplicationQuit() {
    if (!connected) {
        return;
    }
    // The room is left first and the connection closed last: once Disconnect has cleared the
    // session flags, Logout would only report "Not Connected".
    if (RoomPtr room = SFS::currentRoom()) {
        SFS::LeaveRoom(room);
    }
    SFS::Logout();
    SFS::Disconnect();
}

} // namespace client
