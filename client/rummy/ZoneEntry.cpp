#include "client/rummy/ZoneEntry.h"

#include "client/session/ConnectionFailure.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"

namespace client::rummy {

void EnterZone(const std::string& zone, SuccessCallback success, FailureCallback failure) {
    auto login = [zone, success, failure] {
        SFS::Login(MyInfo::username, MyInfo::sessionToken, zone, success, failure);
    };
    SFS::Connect(
        [zone, success, failure, login] {
            if (!SFS::loggedIn())
                login();
            else if (SFS::currentZone() == zone)
                success();
            else
                SFS::Logout(login, failure);
        },
        // The realtime client's reason is for the log; the player reads about the game server.
        [failure](const std::string& reason) { failure(ConnectionFailure::ForPlayer(reason)); });
}

} // namespace client::rummy
