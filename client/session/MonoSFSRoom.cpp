/*
 * Joins a room by name through SFS and keeps the room it gets, so that LeaveRoom can hand it back.
 */
#include "client/session/MonoSFSRoom.h"

#include "client/session/SFS.h"
#include "engine/core/Ref.h"

namespace client {

void MonoSFSRoom::JoinRoom() {
    SFS::JoinRoom(roomName, [self = engine::Ref<MonoSFSRoom>(this)](RoomPtr joined) {
        if (self) {
            self->room = std::move(joined);
        }
    });
}

void MonoSFSRoom::LeaveRoom() {
    SFS::LeaveRoom(room);
}

} // namespace client
