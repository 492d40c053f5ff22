// SFS::Reconnect, with the connection-health pieces of this folder.
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"

namespace client {

void SFS::Reconnect(SuccessCallback success, FailureCallback failure) {
    const auto fail = [failure](const std::string& message) {
        if (failure) {
            failure(message);
        }
    };
    if (lastUserName.empty() || lastZoneName.empty()) {
        fail("NoUserLoggedIn");
        return;
    }
    // What to replay is taken now: the logins below rewrite the wrapper's records. The session
    // token proves the name again, so the reconnected login may use what needs a signed-in name.
    const std::string user = lastUserName;
    const std::string zone = lastZoneName;
    const std::string room = lastRoomName;
    Connect(
        [user, zone, room, success, fail] {
            Login(
                user, MyInfo::sessionToken, zone,
                [room, success, fail] {
                    if (room.empty()) {
                        if (success) {
                            success();
                        }
                        return;
                    }
                    JoinRoom(
                        room,
                        [success](RoomPtr) {
                            if (success) {
                                success();
                            }
                        },
                        fail);
                },
                fail);
        },
        fail);
}

} // namespace client
